#!/usr/bin/env bash
# Writes the data files that tests/common/OlderEngineFilesTest.cpp opens: small
# files as SQLCipher 3 (Debian 12's 3.4.1, the engine of the program's earlier
# versions) wrote them, keyed with the installation's default passwords, and
# one plain SQLite file. Run with that engine's shell:
#   scripts/make-engine-fixtures.sh [path of SQLCipher 3's sqlcipher shell]
set -euo pipefail
shell="${1:-sqlcipher}"
out="$(cd "$(dirname "$0")/.." && pwd)/tests/common/fixtures"
"$shell" -version | grep -q '^3\.15\.' || { echo "$shell is not SQLCipher 3's shell" >&2; exit 1; }
mkdir -p "$out"

# A year file's kind of content over a few pages: a table, an index, Chinese texts.
content() {
  echo "CREATE TABLE SYSTAB (AN CHAR(20), NA CHAR(60));"
  echo "INSERT INTO SYSTAB VALUES ('0001', '泓岳丰测试单位');"
  echo "CREATE TABLE GZ (ZGBH CHAR(10), XM CHAR(20), JBGZ DOUBLE);"
  echo "CREATE INDEX GZ_ZGBH ON GZ (ZGBH);"
  echo "BEGIN;"
  for i in $(seq 1 60); do
    printf "INSERT INTO GZ VALUES ('%04d', '职工%d号', %d.5);\n" "$i" "$i" $((3000 + i))
  done
  echo "COMMIT;"
}

write() { # file, key pragma or ""
  rm -f "$out/$1"
  { [ -n "$2" ] && echo "$2"; content; } | "$shell" "$out/$1"
}
write standard-key.db "PRAGMA key='vl.QTN.ra';"
write older-key.db "PRAGMA key='dw.KELPRAN.ui';"
write plain.db ""
ls -l "$out"
