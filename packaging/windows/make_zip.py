#!/usr/bin/env python3
"""Writes the Windows zip: one folder holding the given files, the same bytes
from any builder.

    make_zip.py ZIP FOLDER FILE...

Every entry has the time SOURCE_DATE_EPOCH names (UTC; without it the
release date given by WEEKTIMER_RELEASE_EPOCH), mode 0644 (0755 for the
folder) and no owner: zip tools would otherwise store the builder's local
time, umask and user id.
"""
import os
import sys
import time
import zipfile


def main():
    zip_path, folder, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH") or os.environ["WEEKTIMER_RELEASE_EPOCH"])
    # A zip's times are DOS times: from 1980, in steps of two seconds.
    stamp = time.gmtime(max(epoch, 315532800))[:6]

    def entry(name, mode):
        info = zipfile.ZipInfo(name, date_time=stamp)
        info.create_system = 3  # Unix, so that the modes below count
        info.external_attr = mode << 16
        return info

    with zipfile.ZipFile(zip_path + ".part", "w") as archive:
        folder_entry = entry(folder + "/", 0o40755)
        archive.writestr(folder_entry, b"")
        for path in files:
            info = entry(folder + "/" + os.path.basename(path), 0o100644)
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as source:
                archive.writestr(info, source.read(), compresslevel=9)
    os.replace(zip_path + ".part", zip_path)


if __name__ == "__main__":
    main()
