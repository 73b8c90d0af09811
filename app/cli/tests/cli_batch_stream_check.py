"""Talks to korvel-cli's batch as a script would, through pipes left open:
writes one line, reads its answer, writes the next. An endless line is
refused as soon as it passes the limit, while its end has not come, and
the lines after it are answered as before. No read here has a time limit:
a batch that holds its answers back hangs, and the test's own timeout
reports it.

usage: cli_batch_stream_check.py <korvel-cli> <golden cases folder>"""
import json
import os
import subprocess
import sys

CLI, CASES = sys.argv[1:3]
LIMIT = 1 << 20  # a calculation file's limit, 1 MB

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("НЕ ВЫПОЛНЕНО: " + what)


def one_line(name):
    with open(os.path.join(CASES, name + ".korvel"), encoding="utf-8") as f:
        return f.read().replace("\n", " ").encode() + b"\n"


batch = subprocess.Popen([CLI, "--json", "--separator", ".", "-"], stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         env={**os.environ, "LC_ALL": "C.UTF-8"})


def ask(line):
    batch.stdin.write(line)
    batch.stdin.flush()
    return json.loads(batch.stdout.readline())


# One line, its answer; then the next.
first = ask(one_line("start_pair"))
check(first["ok"] and first["line"] == 1, "строка 1: %s" % first.get("message"))
second = ask(one_line("fault_teeth_letters"))
check(not second["ok"] and second["line"] == 2 and second["field"] == "eZ1",
      "строка 2: %s" % second)
check("подсвеченного" not in second["message"], "строка 2 говорит о подсвеченном поле")
# A line past the limit, its end not yet written: refused already.
endless = ask(b"7" * (LIMIT + 1))
check(not endless["ok"] and endless["line"] == 3 and "больше 1 МБ" in endless["message"],
      "строка 3: %s" % endless)
# More of it, then its end and a good line: the rest of the long line is
# skipped and the good line answered under its own number.
third = ask(b"7" * LIMIT + b"\n" + one_line("spur_20_40"))
check(third["ok"] and third["line"] == 4, "строка 4: %s" % third)
batch.stdin.close()
check(batch.stdout.read() == b"", "после конца ввода ответов больше нет")
check(batch.wait() == 1, "код выхода %s, ожидается 1" % batch.returncode)

print("ошибок: %d" % len(failures))
sys.exit(1 if failures else 0)
