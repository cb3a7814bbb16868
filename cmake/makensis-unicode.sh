#!/bin/sh
# makensis making a Unicode installer from a script in UTF-8: the program's names are not ASCII.
# CPack cannot pass an argument that contains a space ("Unicode true"), hence this wrapper.
exec makensis -INPUTCHARSET UTF8 "-XUnicode true" "$@"
