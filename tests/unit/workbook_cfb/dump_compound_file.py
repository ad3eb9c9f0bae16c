#!/usr/bin/python3
"""Lists every stream of a compound file as read by xlrd's own compound-file
reader (an implementation independent of ours): one line per stream,
"path<TAB>size<TAB>crc32", paths joined with "/", in sorted order."""
import binascii
import sys

from xlrd import compdoc


def main():
    data = open(sys.argv[1], "rb").read()
    doc = compdoc.CompDoc(data, logfile=sys.stderr)
    lines = []

    def walk(did, prefix):
        node = doc.dirlist[did]
        for child in node.children:
            c = doc.dirlist[child]
            path = prefix + c.name
            if c.etype == 2:
                stream = doc.get_named_stream(path)
                lines.append("%s\t%d\t%08x" % (path, len(stream), binascii.crc32(stream) & 0xFFFFFFFF))
            elif c.etype == 1:
                lines.append("%s/\tstorage" % path)
                walk(child, path + "/")

    walk(0, "")
    print("\n".join(sorted(lines)))


if __name__ == "__main__":
    main()
