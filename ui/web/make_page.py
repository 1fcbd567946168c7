#!/usr/bin/env python3
"""Makes weektimer.html: the page, its style, emscripten's code and the
module itself in one file that asks for nothing outside itself.

make_page.py TEMPLATE STYLE SCRIPT WASM ICON PICTURE... OUTPUT

The module goes in as base64 and reaches emscripten as Module.wasmBinary,
so it is never fetched; the Content-Security-Policy names the one script
and the one style by their hashes and allows no request at all."""
import base64
import hashlib
import sys


def data_address(path, kind):
    with open(path, "rb") as f:
        return "data:%s;base64,%s" % (kind, base64.b64encode(f.read()).decode("ascii"))


def source_hash(text):
    digest = hashlib.sha256(text.encode("utf-8")).digest()
    return "'sha256-%s'" % base64.b64encode(digest).decode("ascii")


def main(args):
    template, style, script, wasm, icon = args[:5]
    pictures, output = args[5:-1], args[-1]
    with open(template, encoding="utf-8") as f:
        page = f.read()
    with open(style, encoding="utf-8") as f:
        css = f.read()
    with open(script, encoding="utf-8") as f:
        code = f.read()
    with open(wasm, "rb") as f:
        module = base64.b64encode(f.read()).decode("ascii")

    addresses = "[" + ",".join('"%s"' % data_address(p, "image/png") for p in pictures) + "]"
    if code.count('"@PICTURES@"') != 1:
        sys.exit("make_page.py: the script has no single place for the pictures")
    code = code.replace('"@PICTURES@"', addresses)
    # The browser's own decoder where it has one (Uint8Array.fromBase64),
    # else a plain loop: Uint8Array.from with a function per byte is several
    # times slower, and this runs before anything shows.
    loader = ('var Module=function(t){if(Uint8Array.fromBase64)return{wasmBinary:Uint8Array.fromBase64(t)};'
              'for(var s=atob(t),b=new Uint8Array(s.length),i=0;i<s.length;++i)'
              'b[i]=s.charCodeAt(i);return{wasmBinary:b}}("%s");\n' % module)
    code = loader + code
    policy = ("default-src 'none'; script-src %s 'wasm-unsafe-eval'; style-src %s; "
              "img-src data:; base-uri 'none'; form-action 'none'"
              % (source_hash(code), source_hash(css)))
    for placeholder, value in (("@CSP@", policy), ("@ICON@", data_address(icon, "image/png")),
                               ("@STYLE@", css), ("@SCRIPT@", code)):
        if page.count(placeholder) != 1:
            sys.exit("make_page.py: the template has no single " + placeholder)
        page = page.replace(placeholder, value)
    with open(output, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    main(sys.argv[1:])
