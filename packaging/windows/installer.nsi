; The Windows installer of weektimer: both programs under Program Files, a
; Start-menu shortcut, the calculator in Explorer's "Open with" for .hex and
; .txt files, on request weektimer.exe's folder on the user's PATH, and an
; uninstaller that "Apps & features" lists. Made by
; packaging/windows/windows_packages.cmake:
;
;   makensis -INPUTCHARSET UTF8 -DVERSION=0.2.0 -DPUBLISHER=... -DCOPYRIGHT=...
;            -DRUNNING_MARK=... -DCALC_EXE=... -DCLI_EXE=... -DLICENSE=... -DTHIRD_PARTY=...
;            -DICON=... -DOUTFILE=... installer.nsi
;
; Silent: setup.exe /S installs both programs; /S /PATH also puts the folder
; on the PATH. uninstall.exe /S removes everything the installer put there.
; Neither replaces or removes a program that runs: asked interactively to
; close it, silent they end with status 2 and change nothing.
; A 64-bit installer for 64-bit programs: it sees the real Program Files and
; registry, and runs where 32-bit programs cannot (wine without its 32-bit part).
Target amd64-unicode
SetCompressor /SOLID lzma
; The files get the time they are installed, not the builder's: the same
; sources make the same installer.
SetDateSave off
; A file that cannot be replaced fails the install, never is passed over.
AllowSkipFiles off
ManifestDPIAware true
RequestExecutionLevel admin

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh
!include x64.nsh

!define PRODUCT "weektimer"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\weektimer"
!define SHORTCUT "$SMPROGRAMS\Калькулятор недельного таймера.lnk"
; What "Open with" knows of the calculator. Only this key: the extensions'
; own keys, and with them the program a user opens .hex files with (their
; programmer's software), stay as they are.
!define APPLICATION_KEY "Software\Classes\Applications\weektimer-calc.exe"

Name "weektimer ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\weektimer"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "weektimer ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1049 "ProductName" "weektimer"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка калькулятора недельного таймера"
VIAddVersionKey /LANG=1049 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "${COPYRIGHT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "Программа установит калькулятор недельного таймера на 8 интервалов (weektimer-calc.exe) и команду weektimer.exe.$\r$\n$\r$\nНажмите «Далее», чтобы продолжить."
!define MUI_COMPONENTSPAGE_SMALLDESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\weektimer-calc.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Запустить калькулятор"
!define MUI_FINISHPAGE_RUN_NOTCHECKED
!define MUI_FINISHPAGE_RUN_FUNCTION RunCalculator

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

LangString ProgramRunning ${LANG_RUSSIAN} "Калькулятор недельного таймера (weektimer-calc.exe) или команда weektimer.exe сейчас работает. Закройте их и повторите попытку."
LangString PathTooLong ${LANG_RUSSIAN} "Переменная PATH слишком длинная для установщика, она оставлена как была. Добавьте в неё папку $INSTDIR сами."

; ---------------------------------------------------------------------------
; The user's PATH (HKCU\Environment, value Path), read and written whole.
;
; NSIS strings hold NSIS_MAX_STRLEN characters. A longer PATH reads as
; empty, just as a missing one does; writing our folder back in its place
; would lose the user's PATH, so such a PATH is left alone.

; Out: $R0 the PATH ("" when there is none); $R1 1 when it may be rewritten,
; 0 when it is there but could not be read whole (too long, or not text).
!macro DefineReadUserPath prefix
Function ${prefix}ReadUserPath
  Push $R2
  Push $R3
  StrCpy $R1 1
  ClearErrors
  ReadRegStr $R0 HKCU "Environment" "Path"
  ${If} ${Errors}
    StrCpy $R0 ""
    StrCpy $R2 0
    ${Do}
      ClearErrors
      EnumRegValue $R3 HKCU "Environment" $R2
      ${If} ${Errors}
      ${OrIf} $R3 == ""
        ${ExitDo}
      ${EndIf}
      ${If} $R3 == "Path"
        StrCpy $R1 0
        ${ExitDo}
      ${EndIf}
      IntOp $R2 $R2 + 1
    ${Loop}
  ${EndIf}
  Pop $R3
  Pop $R2
FunctionEnd
!macroend

; In: $R0 a PATH, $R1 a folder. Out: $R2 the PATH without the entries that
; name the folder (compared without case and a trailing backslash), $R3 how
; many entries were dropped. Other entries keep their order and spelling.
!macro DefinePathWithout prefix
Function ${prefix}PathWithout
  Push $R4
  Push $R5
  Push $R6
  Push $R7
  Push $R8
  StrCpy $R2 ""
  StrCpy $R3 0
  StrCpy $R4 $R0
  ${Do}
    ; $R5: the next entry, up to ";" or the end; $R7 the character after it.
    StrCpy $R6 0
    ${Do}
      StrCpy $R7 $R4 1 $R6
      ${If} $R7 == ";"
      ${OrIf} $R7 == ""
        ${ExitDo}
      ${EndIf}
      IntOp $R6 $R6 + 1
    ${Loop}
    StrCpy $R5 $R4 $R6
    IntOp $R6 $R6 + 1
    StrCpy $R4 $R4 "" $R6
    StrCpy $R8 $R5 "" -1
    ${If} $R8 == "\"
      StrCpy $R8 $R5 -1
    ${Else}
      StrCpy $R8 $R5
    ${EndIf}
    ${If} $R8 == $R1
      IntOp $R3 $R3 + 1
    ${ElseIf} $R2 == ""
      StrCpy $R2 $R5
    ${Else}
      StrCpy $R2 "$R2;$R5"
    ${EndIf}
  ${LoopUntil} $R7 == ""
  Pop $R8
  Pop $R7
  Pop $R6
  Pop $R5
  Pop $R4
FunctionEnd
!macroend

; ---------------------------------------------------------------------------
; A program of ours that runs cannot be replaced or removed (Windows keeps
; the file of a running program), and NSIS would pass it over in silence.
; It is found by the mutex every program holds while it runs, there for any
; session and user (access denied: another user's), and by the class of the
; window, which version 0.2.0 has without the mutex. Asked interactively to
; close it and retry; silent, or cancelled, the run ends with status 2.
!macro DefineRefuseRunning prefix
Function ${prefix}RefuseRunning
  Push $0
  Push $1
  Push $2
  ${Do}
    StrCpy $2 0
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Global\${RUNNING_MARK}") p .r0 ?e'
    Pop $1
    ${If} $0 != 0
      System::Call 'kernel32::CloseHandle(p r0)'
      StrCpy $2 1
    ${ElseIf} $1 != 2  ; not ERROR_FILE_NOT_FOUND
      StrCpy $2 1
    ${EndIf}
    FindWindow $0 "WeektimerWindow"
    ${If} $0 != 0
      StrCpy $2 1
    ${EndIf}
    ${If} $2 == 0
      ${ExitDo}
    ${EndIf}
    ${If} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(ProgramRunning)" /SD IDCANCEL IDCANCEL`
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${Loop}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend

; Explorer reads "Open with" anew.
!macro DefineNotifyAssociations prefix
Function ${prefix}NotifyAssociations
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'  ; SHCNE_ASSOCCHANGED
FunctionEnd
!macroend

!insertmacro DefineRefuseRunning ""
!insertmacro DefineRefuseRunning "un."
!insertmacro DefineReadUserPath ""
!insertmacro DefineReadUserPath "un."
!insertmacro DefinePathWithout ""
!insertmacro DefinePathWithout "un."
!insertmacro DefineNotifyAssociations ""
!insertmacro DefineNotifyAssociations "un."

Function AddToUserPath
  Call ReadUserPath
  ${If} $R1 == 0
    DetailPrint "$(PathTooLong)"
    Return
  ${EndIf}
  StrCpy $R1 $INSTDIR
  Call PathWithout
  ${If} $R3 > 0
    Return  ; already there
  ${EndIf}
  ${If} $R0 == ""
    StrCpy $R2 $INSTDIR
  ${Else}
    StrCpy $R4 $R0 "" -1
    ${If} $R4 == ";"
      StrCpy $R2 "$R0$INSTDIR"
    ${Else}
      StrCpy $R2 "$R0;$INSTDIR"
    ${EndIf}
  ${EndIf}
  ; StrCpy cuts silently at NSIS_MAX_STRLEN: a PATH that long is not written.
  StrLen $R5 $R2
  StrLen $R6 $R0
  StrLen $R7 $INSTDIR
  IntOp $R6 $R6 + $R7
  ${If} $R5 < $R6
  ${OrIf} $R5 >= ${NSIS_MAX_STRLEN}
    DetailPrint "$(PathTooLong)"
    Return
  ${EndIf}
  WriteRegExpandStr HKCU "Environment" "Path" $R2
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
FunctionEnd

Function un.RemoveFromUserPath
  Call un.ReadUserPath
  ${If} $R1 == 0
    Return
  ${EndIf}
  StrCpy $R1 $INSTDIR
  Call un.PathWithout
  ${If} $R3 == 0
    Return
  ${EndIf}
  ${If} $R2 == ""
    DeleteRegValue HKCU "Environment" "Path"
  ${Else}
    WriteRegExpandStr HKCU "Environment" "Path" $R2
  ${EndIf}
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
FunctionEnd

; ---------------------------------------------------------------------------

Section "Калькулятор и команда weektimer" SecPrograms
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "/oname=weektimer-calc.exe" "${CALC_EXE}"
  File "/oname=weektimer.exe" "${CLI_EXE}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  File "/oname=THIRD-PARTY.txt" "${THIRD_PARTY}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  SetShellVarContext all
  ; The shortcut's working folder is the output folder: none, rather than
  ; Program Files, where a user cannot save. Started there or anywhere else
  ; not writable, the window itself goes to the user's Documents.
  StrCpy $OUTDIR ""
  CreateShortcut "${SHORTCUT}" "$INSTDIR\weektimer-calc.exe" "" "$INSTDIR\weektimer-calc.exe" 0

  SetRegView 64
  WriteRegStr HKLM "${APPLICATION_KEY}" "FriendlyAppName" "Калькулятор недельного таймера"
  WriteRegStr HKLM "${APPLICATION_KEY}\DefaultIcon" "" "$INSTDIR\weektimer-calc.exe,0"
  WriteRegStr HKLM "${APPLICATION_KEY}\SupportedTypes" ".hex" ""
  WriteRegStr HKLM "${APPLICATION_KEY}\SupportedTypes" ".txt" ""
  WriteRegStr HKLM "${APPLICATION_KEY}\shell\open" "" "Открыть"
  WriteRegStr HKLM "${APPLICATION_KEY}\shell\open\command" "" '"$INSTDIR\weektimer-calc.exe" "%1"'
  Call NotifyAssociations
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Калькулятор недельного таймера (weektimer)"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "https://${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\weektimer-calc.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "Добавить папку программы в PATH" SecPath
  Call AddToUserPath
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecPrograms} "Окно калькулятора (weektimer-calc.exe), команда weektimer.exe и ярлык в меню «Пуск»."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecPath} "Команда weektimer в командной строке из любой папки (PATH пользователя)."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "Эта программа работает только в 64-разрядной Windows." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  Call RefuseRunning
  ; /PATH on the command line selects the PATH entry, for silent installs too.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/PATH" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SecPath} ${SF_SELECTED}
  ${EndIf}
FunctionEnd

Function un.onInit
  SetRegView 64
  Call un.RefuseRunning
FunctionEnd

; The installer runs as administrator; Explorer starts the window as the
; user who is signed in, with their rights.
Function RunCalculator
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\weektimer-calc.exe"'
FunctionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "${SHORTCUT}"
  ; Only what the installer put there: files of the user's stay, and so
  ; does the folder then.
  Delete "$INSTDIR\weektimer-calc.exe"
  Delete "$INSTDIR\weektimer.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\THIRD-PARTY.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Call un.RemoveFromUserPath
  DeleteRegKey HKLM "${APPLICATION_KEY}"
  Call un.NotifyAssociations
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
