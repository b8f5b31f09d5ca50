#!/usr/bin/env bash
# q7tctl as command-line users expect it: help on stdout with status 0, the
# version, unknown commands and options named on stderr with status 2, and
# every failure to read or write told with its reason and status 1. One row
# a case: the arguments, the status, then what stdout and stderr hold (an
# extended regular expression; "-" for nothing at all).
set -euo pipefail
q7tctl=$1
version=$2
dir=$(mktemp -d)
trap 'chmod -R u+rwx "$dir"; rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$q7tctl" profile new Plain "$dir/p.cfg"
mkdir "$dir/folder" "$dir/store"
head -c 100 /dev/zero >"$dir/short.cfg"
head -c 22589 /dev/zero >"$dir/zero.cfg"
printf 'not a backup\n' >"$dir/not-backup.txt"
printf '<a/>' >"$dir/locked.xml"
locked=no
if [ "$(id -u)" -ne 0 ]; then chmod a-r "$dir/locked.xml"; locked=yes; fi

commands="texts xml defaults profile plan macro backup restore"
D=$dir
cases=(
  # arguments                         | status | stdout                              | stderr
  "--help                              | 0 | ^usage: q7tctl COMMAND               | -"
  "-h                                  | 0 | ^usage: q7tctl COMMAND               | -"
  "help                                | 0 | ^usage: q7tctl COMMAND               | -"
  "--version                           | 0 | ^q7tctl $version\$                   | -"
  "help texts                          | 0 | ^usage: q7tctl texts FILE           | -"
  "help backup                         | 0 | writes the five profiles            | -"
  "help restore                        | 0 | the state before is kept            | -"
  "texts --help                        | 0 | ^texts prints the texts             | -"
  "profile --help                      | 0 | ^usage: q7tctl profile show FILE    | -"
  "restore -h                          | 0 | ^usage: q7tctl restore FILE         | -"
  "                                    | 2 | -                                   | ^usage:"
  "nonsense                            | 2 | -                                   | unknown command 'nonsense'"
  "help nonsense                       | 2 | -                                   | unknown command 'nonsense'"
  "--frobnicate                        | 2 | -                                   | unknown option '--frobnicate'"
  "texts --frobnicate                  | 2 | -                                   | unknown option '--frobnicate'"
  "plan $D/p.cfg --stor $D/store       | 2 | -                                   | unknown option '--stor'"
  "backup                              | 2 | -                                   | ^usage: q7tctl backup FILE"
  "restore a b                         | 2 | -                                   | ^usage: q7tctl restore FILE"
  "xml $D/absent.xml                   | 1 | -                                   | absent.xml: no such file \(No such file or directory\)"
  "xml $D/folder                       | 1 | -                                   | folder: it is a folder, not a file \(Is a directory\)"
  "texts $D/absent.xml                 | 1 | -                                   | absent.xml: no such file"
  "defaults $D/absent.xml              | 1 | -                                   | absent.xml: no such file"
  "profile show $D/short.cfg           | 1 | magic                               | short.cfg is not a profile: it holds 100 bytes, a profile 22589"
  "profile show $D/zero.cfg            | 1 | magic                               | zero.cfg is not a profile: its magic is not 8080baba"
  "profile show $D/absent.cfg          | 1 | -                                   | absent.cfg: no such file \(No such file or directory\)"
  "profile new X $D/none/p.cfg         | 1 | -                                   | its folder does not exist \(No such file or directory\)"
  "backup $D/folder --store $D/store   | 1 | -                                   | folder: it is a folder, not a file \(Is a directory\)"
  "backup $D/b.txt --store $D/none     | 1 | -                                   | cannot read the folder $D/none: "
  "restore $D/absent.txt --store $D/store | 1 | -                                | absent.txt: no such file"
  "restore $D/not-backup.txt --store $D/store | 1 | -                            | not-backup.txt:1: not a backup"
)
if [ "$locked" = yes ]; then
  cases+=("xml $D/locked.xml                 | 1 | -                                   | locked.xml: access denied \(Permission denied\)")
fi

for row in "${cases[@]}"; do
  IFS='|' read -r args want out err <<<"$row"
  trim() { sed -e 's/^ *//' -e 's/ *$//' <<<"$1"; }
  args=$(trim "$args"); want=$(trim "$want"); out=$(trim "$out"); err=$(trim "$err")
  status=0
  # shellcheck disable=SC2086
  "$q7tctl" $args >"$dir/stdout" 2>"$dir/stderr" || status=$?
  [ "$status" -eq "$want" ] || fail "'$args': status $status, not $want; stderr: $(cat "$dir/stderr")"
  if [ "$out" = - ]; then
    [ ! -s "$dir/stdout" ] || fail "'$args': stdout holds $(head -c 200 "$dir/stdout")"
  else
    grep -Eq -- "$out" "$dir/stdout" || fail "'$args': stdout lacks /$out/: $(head -c 300 "$dir/stdout")"
  fi
  if [ "$err" = - ]; then
    [ ! -s "$dir/stderr" ] || fail "'$args': stderr holds $(head -c 200 "$dir/stderr")"
  else
    grep -Eq -- "$err" "$dir/stderr" || fail "'$args': stderr lacks /$err/: $(cat "$dir/stderr")"
  fi
done

# Every command has its usage and one line on what it does, by both ways of asking.
for c in $commands; do
  "$q7tctl" help "$c" >"$dir/a" || fail "help $c"
  "$q7tctl" "$c" --help >"$dir/b" || fail "$c --help"
  cmp -s "$dir/a" "$dir/b" || fail "help $c and $c --help differ"
  [ "$(wc -l <"$dir/a")" -eq 2 ] && grep -q "^usage: q7tctl $c " "$dir/a" && grep -q "^$c [a-z]" "$dir/a" ||
    fail "help $c: $(cat "$dir/a")"
  grep -q "^  q7tctl $c " <("$q7tctl" --help) || fail "--help does not list $c"
done

# defaults: the language file beside q7tctl, or the built-in texts and a word on stderr.
"$q7tctl" defaults 2>"$dir/stderr" | grep -q '^button 0 (left): .*"Left click"$' || fail "defaults beside q7tctl"
[ ! -s "$dir/stderr" ] || fail "defaults beside q7tctl: $(cat "$dir/stderr")"
cp "$q7tctl" "$dir/alone"
"$dir/alone" defaults 2>"$dir/stderr" | grep -q '^button 0 (left): .*"Left click"$' || fail "defaults alone"
grep -q "no language file beside q7tctl ($dir/language.xml)" "$dir/stderr" || fail "defaults alone: $(cat "$dir/stderr")"
echo ok
