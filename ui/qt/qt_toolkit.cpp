#include "ui/qt/qt_toolkit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <utility>

#include "ui/toolkit/font_faces.h"

namespace weektimer {

namespace {

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The first of the font's nearest faces that is installed; where none is,
// the name as it stands, for Qt's own fallback to the sans font.
// Asking the font database goes through fontconfig's alias rules each time,
// and the window asks for the same few names for each of its controls: each
// name is looked up once.
QString InstalledFace(const std::string& name) {
  static std::map<std::string, QString, std::less<>> chosen;
  if (const auto known = chosen.find(name); known != chosen.end()) return known->second;
  QString family = ToQString(name);
  for (const std::string& face : NearestFaces(name)) {
    if (QFontDatabase::hasFamily(ToQString(face))) {
      family = ToQString(face);
      break;
    }
  }
  return chosen.emplace(name, family).first->second;
}

// The font at the window's scale (Place).
QFont ToQFont(const TFont& font, double scale) {
  QFont qfont(InstalledFace(font.Name), -1, font.Bold ? QFont::Bold : QFont::Normal);
  qfont.setPointSizeF(font.PointSize * scale);
  qfont.setStyleHint(QFont::SansSerif);
  return qfont;
}

Qt::Alignment ToQAlignment(TAlignment alignment) {
  switch (alignment) {
    case taLeft:
      return Qt::AlignLeft;
    case taCenter:
      return Qt::AlignHCenter;
    case taRight:
      return Qt::AlignRight;
  }
  return Qt::AlignLeft;
}

// The rectangle at the window's scale: 1, or less where the window is laid
// out smaller to fit the screen. Both edges are scaled, so that controls
// that meet in the layout still meet.
void Place(QWidget& widget, const TRect& rect, double scale) {
  auto scaled = [scale](int pixels) { return static_cast<int>(std::lround(pixels * scale)); };
  const int left = scaled(rect.Left);
  const int top = scaled(rect.Top);
  widget.setGeometry(left, top, scaled(rect.Left + rect.Width) - left,
                     scaled(rect.Top + rect.Height) - top);
}

// `font` at the largest point size up to its own at which each of `texts`
// is at most `room` pixels wide. The layout's rectangles fit the faces the
// window names; a stand-in with wider letters (DejaVu Sans, where
// fonts-liberation is missing) would be cut off or run into its neighbour.
QFont FittingFont(QFont font, const QStringList& texts, int room) {
  for (double size = font.pointSizeF(); size > 1; --size) {
    font.setPointSizeF(size);
    const QFontMetrics metrics(font);
    if (std::all_of(texts.begin(), texts.end(),
                    [&](const QString& text) { return metrics.horizontalAdvance(text) <= room; }))
      break;
  }
  return font;
}

// The part every control of this backend shares: the widget it owns.
class TQtWidgetHolder {
 public:
  virtual ~TQtWidgetHolder() = default;
  virtual QWidget* Widget() const = 0;
};

template <class TBase, class TWidget>
class TQtControl : public TBase, public TQtWidgetHolder {
 public:
  explicit TQtControl(TWidget* widget) : widget_(widget) {}
  ~TQtControl() override { delete widget_.data(); }
  void SetVisible(bool visible) override { widget_->setVisible(visible); }
  // The control's own state, whether or not its window is on the screen yet.
  bool Visible() const override { return !widget_->isHidden(); }
  QWidget* Widget() const override { return widget_.data(); }

 protected:
  TWidget& W() const { return *widget_; }

 private:
  QPointer<TWidget> widget_;
};

QWidget* ParentWidget(TContainer& parent) {
  QWidget* widget = QtWidget(parent);
  Q_ASSERT(widget);
  return widget;
}

// ------------------------------------------------------------------ window

// Keeps the outer size (with the frame the window manager draws) fixed: the
// frame is known only once the window is on the screen, so the client area
// is fitted again whenever it appears or moves.
class TQtWindowWidget : public QWidget {
 public:
  explicit TQtWindowWidget(QSize outerSize) : outerSize_(outerSize) { FitOuterSize(); }

  void SetOnFileDropped(std::function<void(const std::string&)> handler) {
    onFileDropped_ = std::move(handler);
    setAcceptDrops(static_cast<bool>(onFileDropped_));
  }

 protected:
  bool event(QEvent* event) override {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Show || event->type() == QEvent::Move) FitOuterSize();
    return handled;
  }
  void dragEnterEvent(QDragEnterEvent* event) override {
    if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
  }
  void dropEvent(QDropEvent* event) override {
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty() || !onFileDropped_) return;
    event->acceptProposedAction();
    onFileDropped_(path.toStdString());
  }

 private:
  void FitOuterSize() {
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize client = outerSize_ - frame;
    if (size() != client || minimumSize() != client || maximumSize() != client)
      setFixedSize(client);
  }
  // The first local file among the dropped items; empty for none.
  static QString DroppedFile(const QMimeData* data) {
    if (!data) return {};
    for (const QUrl& url : data->urls())
      if (url.isLocalFile()) return url.toLocalFile();
    return {};
  }

  QSize outerSize_;
  std::function<void(const std::string&)> onFileDropped_;
};

// Qt keeps each window's focus widget and gives it the focus again when the
// window is activated, so only the first focus is the layer's.
class TQtWindow : public TQtControl<TWindow, QWidget> {
 public:
  using TQtControl::TQtControl;
  void Show() override {
    W().show();
    W().activateWindow();
    if (first_) {
      first_->setFocus(Qt::TabFocusReason);
      // As when Tab reaches it; set here too, for a window not active yet.
      if (auto* edit = qobject_cast<QLineEdit*>(first_.data())) edit->selectAll();
    }
  }
  void SetTabOrder(const std::vector<TControl*>& controls) override {
    QWidget* previous = nullptr;
    for (TControl* control : controls) {
      QWidget* widget = QtWidget(*control);
      if (!widget) continue;
      if (previous)
        QWidget::setTabOrder(previous, widget);
      else
        first_ = widget;
      previous = widget;
    }
  }
  void SetOnFileDropped(std::function<void(const std::string& path)> handler) override {
    static_cast<TQtWindowWidget&>(W()).SetOnFileDropped(std::move(handler));
  }

 private:
  QPointer<QWidget> first_;
};

class TQtGroupBox : public TQtControl<TGroupBox, QGroupBox> {
 public:
  using TQtControl::TQtControl;
};

// ---------------------------------------------------------------- controls

// Its caption always shows whole within the width it was given: smaller,
// where the face found is wider than the one named.
class TQtLabel : public TQtControl<TLabel, QLabel> {
 public:
  TQtLabel(QLabel* label, bool autoSize)
      : TQtControl(label), autoSize_(autoSize), room_(label->width()), font_(label->font()) {}
  void SetCaption(std::string_view caption) override {
    const QString text = ToQString(caption);
    W().setText(text);
    const QFont fitting = FittingFont(font_, {text}, room_);
    if (fitting != W().font()) W().setFont(fitting);
    if (autoSize_) W().resize(W().sizeHint().width(), W().height());
  }
  std::string Caption() const override { return W().text().toStdString(); }

 private:
  bool autoSize_;
  int room_;
  QFont font_;
};

// A line edit that knows the width its text has to fit in.
class TQtLineEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  // The room for the text: the contents without the frame, the text margins
  // and the two pixels QLineEdit keeps at each side.
  int TextWidth() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    return contents.width() - textMargins().left() - textMargins().right() - 2 * 2;
  }
};

class TQtEntryField : public TQtControl<TEntryField, TQtLineEdit> {
 public:
  TQtEntryField(TQtLineEdit* edit, bool fitText) : TQtControl(edit), fitText_(fitText) {
    fullSize_ = edit->font().pointSizeF();
    before_ = Selection();
    // The selection as the field last reported it: QLineEdit reports a
    // change of the text before the caret and selection it moved, so while
    // the text change is being handled this is the selection before it.
    auto track = [this] { before_ = Selection(); };
    QObject::connect(edit, &QLineEdit::cursorPositionChanged, edit, track);
    QObject::connect(edit, &QLineEdit::selectionChanged, edit, track);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this] { Changed(); });
    FitText();
  }
  std::string Text() const override { return W().text().toStdString(); }
  void SetText(std::string_view text) override {
    const QString qtext = ToQString(text);
    // QLineEdit keeps quiet when the text stays the same; the layer reports
    // every write.
    if (qtext == W().text())
      Changed();
    else
      W().setText(qtext);
  }
  int Caret() const override { return W().cursorPosition(); }
  void SetCaret(int position) override { W().setCursorPosition(position); }
  TTextSelection Selection() const override {
    const int caret = W().cursorPosition();
    if (!W().hasSelectedText()) return {caret, caret};
    return {caret == W().selectionStart() ? W().selectionEnd() : W().selectionStart(), caret};
  }
  void SetSelection(TTextSelection selection) override {
    if (selection.Anchor == selection.Caret)
      W().setCursorPosition(selection.Caret);
    else
      W().setSelection(selection.Anchor, selection.Caret - selection.Anchor);
  }
  TTextSelection SelectionBeforeChange() const override { return before_; }
  void SetOnTextChanged(std::function<void()> handler) override { handler_ = std::move(handler); }

 private:
  void Changed() {
    FitText();
    if (handler_) handler_();
  }
  // The largest point size up to the font's own at which the whole text fits.
  void FitText() {
    if (!fitText_) return;
    QFont font = W().font();
    font.setPointSizeF(fullSize_);
    font = FittingFont(font, {W().text()}, W().TextWidth());
    if (font != W().font()) W().setFont(font);
  }
  bool fitText_;
  double fullSize_ = 0;
  TTextSelection before_;
  std::function<void()> handler_;
};

class TQtCheckBox : public TQtControl<TCheckBox, QCheckBox> {
 public:
  using TQtControl::TQtControl;
  bool Checked() const override { return W().isChecked(); }
  void SetChecked(bool checked) override { W().setChecked(checked); }
  void SetOnClicked(std::function<void(bool)> handler) override {
    QObject::connect(&W(), &QCheckBox::clicked, &W(), std::move(handler));
  }
};

// A combo box that knows the width its entries have to fit in.
class TQtComboBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // The room for the chosen entry's text: the field beside the arrow, less
  // the pixel the style keeps at each side.
  int TextWidth() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()
               ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
               .width() -
           2;
  }
};

// Every entry shows whole, in the list and as the choice: smaller, where
// the face found is wider than the one named.
class TQtDropDownList : public TQtControl<TDropDownList, TQtComboBox> {
 public:
  explicit TQtDropDownList(TQtComboBox* list) : TQtControl(list) {
    QStringList items;
    for (int index = 0; index < list->count(); ++index) items << list->itemText(index);
    const QFont fitting = FittingFont(list->font(), items, list->TextWidth());
    if (fitting != list->font()) list->setFont(fitting);
  }
  int Selected() const override { return W().currentIndex(); }
  void SetSelected(int index) override { W().setCurrentIndex(index); }
  void SetOnChosen(std::function<void(int)> handler) override {
    // "activated" comes only from the user's choice, not from setCurrentIndex.
    QObject::connect(&W(), &QComboBox::activated, &W(), std::move(handler));
  }
};

class TQtPicture : public TQtControl<TPicture, QLabel> {
 public:
  using TQtControl::TQtControl;
};

// Outside a dialog Qt's button takes only Space; Enter presses the focused
// button too, as in the system's dialogs.
class TQtButtonWidget : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && plain && !event->isAutoRepeat()) {
      click();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
};

class TQtPushButton : public TQtControl<TPushButton, QPushButton> {
 public:
  using TQtControl::TQtControl;
  void SetOnClicked(std::function<void()> handler) override {
    QObject::connect(&W(), &QPushButton::clicked, &W(),
                     [handler = std::move(handler)] { handler(); });
  }
};

// Qt's file list writes sizes, dates and the type of a folder in the
// system's locale ("6 bytes", "20 Dec", "Folder" under LANG=C), whatever
// the translation: here they are Russian, as every other word of the dialog.
class TRussianFileList : public QIdentityProxyModel {
  // Qt's Russian locale data spells the units in Latin letters ("KiB").
  static QString RussianSize(const QLocale& russian, qint64 bytes) {
    static const char* const Units[] = {"байт", "КБ", "МБ", "ГБ", "ТБ"};
    double value = static_cast<double>(bytes);
    std::size_t unit = 0;
    for (; value >= 1024 && unit + 1 < std::size(Units); ++unit) value /= 1024;
    const QString number = unit == 0 ? russian.toString(bytes) : russian.toString(value, 'f', 1);
    return number + ' ' + QString::fromUtf8(Units[unit]);
  }

 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files) return QIdentityProxyModel::data(index, role);
    const QModelIndex file = mapToSource(index);
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    // The columns of QFileSystemModel: name, size, type, date modified.
    switch (index.column()) {
      case 1:
        if (!files->isDir(file)) return RussianSize(russian, files->size(file));
        break;
      case 2:
        if (files->isDir(file)) return QStringLiteral("Папка");
        break;
      case 3:
        return russian.toString(files->lastModified(file), QLocale::ShortFormat);
      default:
        break;
    }
    return QIdentityProxyModel::data(index, role);
  }
};

// Qt's own save dialog takes a name in a folder that does not exist; this
// one says so and stays open, as the layer promises.
class TQtSaveDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

 protected:
  void accept() override {
    const QStringList files = selectedFiles();
    if (!files.isEmpty()) {
      const QDir folder = QFileInfo(files.constFirst()).dir();
      if (!folder.exists()) {
        QMessageBox::warning(
            this, windowTitle(),
            QString("Папка «%1» не существует.").arg(QDir::toNativeSeparators(folder.path())));
        return;
      }
    }
    QFileDialog::accept();
  }
};

class TQtOneShotTimer : public TOneShotTimer {
 public:
  TQtOneShotTimer(int milliseconds, std::function<void()> onFired) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(onFired));
    timer_.start(milliseconds);
  }
  bool Pending() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
};

}  // namespace

QWidget* QtWidget(TControl& control) {
  auto* holder = dynamic_cast<TQtWidgetHolder*>(&control);
  return holder ? holder->Widget() : nullptr;
}

QString QtResourcePath(std::string_view name) { return ":/" + ToQString(name); }

std::unique_ptr<TWindow> TQtToolkit::CreateMainWindow(const TWindowSettings& settings) {
  QSize outer(settings.OuterSize.Width, settings.OuterSize.Height);
  QPoint place(settings.Left, settings.Top);
  // Where the window does not fit the screen's work area (a small screen at
  // a high scale factor), it is laid out at the largest scale at which it
  // does, every control and font alike, in the middle of the work area.
  scale_ = 1;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    if (outer.width() > area.width() || outer.height() > area.height()) {
      scale_ =
          std::min(double(area.width()) / outer.width(), double(area.height()) / outer.height());
      outer = QSize(static_cast<int>(outer.width() * scale_),
                    static_cast<int>(outer.height() * scale_));
      place = area.topLeft() +
              QPoint((area.width() - outer.width()) / 2, (area.height() - outer.height()) / 2);
    }
  }
  auto* widget = new TQtWindowWidget(outer);
  widget->setWindowTitle(ToQString(settings.Caption));
  widget->setWindowIcon(QIcon(QtResourcePath(settings.IconResource)));
  widget->setFont(ToQFont(settings.Font, scale_));
  widget->setAutoFillBackground(true);
  widget->setBackgroundRole(QPalette::Button);
  widget->move(place);
  return std::make_unique<TQtWindow>(widget);
}

std::unique_ptr<TGroupBox> TQtToolkit::CreateGroupBox(TContainer& parent,
                                                      const TGroupBoxSettings& settings) {
  auto* box = new QGroupBox(ToQString(settings.Caption), ParentWidget(parent));
  box->setFont(ToQFont(settings.Font, scale_));
  Place(*box, settings.Rect, scale_);
  return std::make_unique<TQtGroupBox>(box);
}

std::unique_ptr<TLabel> TQtToolkit::CreateLabel(TContainer& parent,
                                                const TLabelSettings& settings) {
  auto* label = new QLabel(ParentWidget(parent));
  label->setFont(ToQFont(settings.Font, scale_));
  label->setAlignment(ToQAlignment(settings.Alignment) | Qt::AlignTop);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(palette);
  Place(*label, settings.Rect, scale_);
  auto control = std::make_unique<TQtLabel>(label, settings.AutoSize);
  control->SetCaption(settings.Caption);
  return control;
}

std::unique_ptr<TEntryField> TQtToolkit::CreateEntryField(TContainer& parent,
                                                          const TEntryFieldSettings& settings) {
  auto* field = new TQtLineEdit(ParentWidget(parent));
  // A field holds digits, signs and the summary's bars, drawn the same
  // without text shaping, which was half the cost of a keystroke: the
  // summary line is laid out and measured anew on every change.
  QFont font = ToQFont(settings.Font, scale_);
  font.setStyleStrategy(QFont::PreferNoShaping);
  field->setFont(font);
  field->setAlignment(ToQAlignment(settings.Alignment) | Qt::AlignVCenter);
  if (settings.MaxLength > 0) field->setMaxLength(settings.MaxLength);
  // Read-only, it still takes the focus by Tab (which selects its whole text)
  // or a click, so its text can be copied with the keyboard.
  field->setReadOnly(settings.ReadOnly);
  field->setText(ToQString(settings.Text));
  Place(*field, settings.Rect, scale_);
  return std::make_unique<TQtEntryField>(field, settings.FitText);
}

std::unique_ptr<TCheckBox> TQtToolkit::CreateCheckBox(TContainer& parent,
                                                      const TCheckBoxSettings& settings) {
  auto* box = new QCheckBox(ToQString(settings.Caption), ParentWidget(parent));
  box->setFont(ToQFont(settings.Font, scale_));
  box->setChecked(settings.Checked);
  Place(*box, settings.Rect, scale_);
  return std::make_unique<TQtCheckBox>(box);
}

std::unique_ptr<TDropDownList> TQtToolkit::CreateDropDownList(
    TContainer& parent, const TDropDownListSettings& settings) {
  auto* list = new TQtComboBox(ParentWidget(parent));
  list->setFont(ToQFont(settings.Font, scale_));
  for (const auto& item : settings.Items) list->addItem(ToQString(item));
  list->setMaxVisibleItems(static_cast<int>(settings.Items.size()));
  list->setCurrentIndex(settings.Selected);
  Place(*list, settings.Rect, scale_);
  return std::make_unique<TQtDropDownList>(list);
}

std::unique_ptr<TPicture> TQtToolkit::CreatePicture(TContainer& parent,
                                                    const TPictureSettings& settings) {
  auto* picture = new QLabel(ParentWidget(parent));
  picture->setAttribute(Qt::WA_TransparentForMouseEvents);
  picture->setAlignment(Qt::AlignCenter);
  Place(*picture, settings.Rect, scale_);
  const QPixmap bitmap(QtResourcePath(settings.BitmapResource));
  picture->setPixmap(bitmap.scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  return std::make_unique<TQtPicture>(picture);
}

std::unique_ptr<TPushButton> TQtToolkit::CreatePushButton(TContainer& parent,
                                                          const TPushButtonSettings& settings) {
  auto* button = new TQtButtonWidget(ToQString(settings.Caption), ParentWidget(parent));
  button->setFont(ToQFont(settings.Font, scale_));
  Place(*button, settings.Rect, scale_);
  return std::make_unique<TQtPushButton>(button);
}

std::unique_ptr<TOneShotTimer> TQtToolkit::CreateOneShotTimer(int milliseconds,
                                                              std::function<void()> onFired) {
  return std::make_unique<TQtOneShotTimer>(milliseconds, std::move(onFired));
}

namespace {

QStringList NameFilters(const std::vector<TFileFilter>& filters) {
  QStringList names;
  for (const auto& filter : filters)
    names << ToQString(filter.Name) + " (" + ToQString(filter.Pattern) + ")";
  return names;
}

}  // namespace

std::optional<std::string> TQtToolkit::ShowSaveDialog(TWindow& owner,
                                                      const TSaveDialogSettings& settings) {
  TQtSaveDialog dialog(QtWidget(owner), ToQString(settings.Title),
                       ToQString(settings.InitialFolder));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Qt's own dialog: a desktop's (GTK's, a portal's) keeps a recent-files
  // list and speaks the desktop's language.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setProxyModel(new TRussianFileList(&dialog));
  dialog.setNameFilters(NameFilters(settings.Filters));
  dialog.selectFile(ToQString(settings.InitialFileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst().toStdString();
}

std::optional<std::string> TQtToolkit::ShowOpenDialog(TWindow& owner,
                                                      const TOpenDialogSettings& settings) {
  QFileDialog dialog(QtWidget(owner), ToQString(settings.Title), ToQString(settings.InitialFolder));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setProxyModel(new TRussianFileList(&dialog));
  dialog.setNameFilters(NameFilters(settings.Filters));
  if (!settings.InitialFileName.empty()) dialog.selectFile(ToQString(settings.InitialFileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst().toStdString();
}

namespace {

bool Ask(QWidget* owner, std::string_view text, std::string_view title, QMessageBox::Icon icon,
         QMessageBox::StandardButton defaultButton) {
  QMessageBox box(icon, ToQString(title), ToQString(text), QMessageBox::Yes | QMessageBox::No,
                  owner);
  // Qt's own captions follow the system's language; these are the program's.
  box.button(QMessageBox::Yes)->setText("Да");
  box.button(QMessageBox::No)->setText("Нет");
  box.setDefaultButton(defaultButton);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace

bool TQtToolkit::AskYesNo(TWindow& owner, std::string_view text, std::string_view title) {
  return Ask(QtWidget(owner), text, title, QMessageBox::Question, QMessageBox::Yes);
}

bool TQtToolkit::AskYesNoDefaultNo(TWindow& owner, std::string_view text, std::string_view title) {
  return Ask(QtWidget(owner), text, title, QMessageBox::Warning, QMessageBox::No);
}

void TQtToolkit::ShowMessageBox(TWindow* owner, std::string_view text, std::string_view title) {
  ShowMessage(owner, text, title, mkInformation);
}

void TQtToolkit::ShowMessage(TWindow* owner, std::string_view text, std::string_view title,
                             TMessageKind kind) {
  // The information box stays without an icon, as the window has always shown it.
  const QMessageBox::Icon icon = kind == mkError     ? QMessageBox::Critical
                                 : kind == mkWarning ? QMessageBox::Warning
                                                     : QMessageBox::NoIcon;
  QMessageBox box(icon, ToQString(title), ToQString(text), QMessageBox::Ok,
                  owner ? QtWidget(*owner) : nullptr);
  // Qt's Russian translation keeps the Latin "OK".
  box.button(QMessageBox::Ok)->setText(QStringLiteral("ОК"));
  box.exec();
}

TSize TQtToolkit::PrimaryScreenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QRect whole = screen->geometry();
  return {whole.width(), whole.height()};
}

int TQtToolkit::RunMessageLoop() { return QApplication::exec(); }

}  // namespace weektimer
