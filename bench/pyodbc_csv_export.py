#!/usr/bin/python3
"""The peer of the result export: a user's own script that runs the same SELECT through pyodbc
over the same ODBC data source and writes a semicolon file of the same shape with the csv
module (a header of the column names, then every row, 25 quoted fields a line, CR LF), and
syncs it at the end. Writes the seconds from the statement to the synced file into
TIMING_FILE.

    pyodbc_csv_export.py CONNECT_STRING SQL OUTPUT TIMING_FILE

Values are written as pyodbc gives them, by csv's own str(): a double reads "1.0" where the
driver's text is "1", and trailing blanks stay. Doing what the program does on top (cutting
the blanks, writing the driver's text) would only make the script slower.

pex_fill_export_bench runs it with Debian's python3 and python3-pyodbc (scripts/bench installs
them) and compares its time with the program's.
"""
import csv
import os
import sys
import time

import pyodbc

FIELDS = 25
BATCH = 10000


def main():
    connect, sql, output, timing = sys.argv[1:5]
    connection = pyodbc.connect(connect, autocommit=True)
    # Texts as UTF-8 through SQL_C_CHAR: the ANSI build of the PostgreSQL driver, which the
    # program uses too, refuses the wide characters pyodbc asks for otherwise.
    connection.setdecoding(pyodbc.SQL_CHAR, encoding="utf-8")
    connection.setdecoding(pyodbc.SQL_WCHAR, encoding="utf-8", ctype=pyodbc.SQL_CHAR)
    connection.setencoding(encoding="utf-8")
    start = time.perf_counter()
    cursor = connection.cursor()
    cursor.execute(sql)
    names = [d[0] for d in cursor.description][:FIELDS]
    padding = [""] * (FIELDS - len(names))
    with open(output, "w", newline="", encoding="utf-8") as f:
        writer = csv.writer(f, delimiter=";", quoting=csv.QUOTE_ALL, lineterminator="\r\n")
        writer.writerow(names + padding)
        while True:
            rows = cursor.fetchmany(BATCH)
            if not rows:
                break
            writer.writerows(list(row[:FIELDS]) + padding for row in rows)
        f.flush()
        os.fsync(f.fileno())
    seconds = time.perf_counter() - start
    connection.close()
    with open(timing, "w") as t:
        t.write(f"{seconds:.6f}\n")


if __name__ == "__main__":
    main()
