#!/usr/bin/env bash
# q7tctl backup and restore on a folder store: backup, wipe, restore gives
# the same files byte for byte; a damaged backup restores nothing; the state
# before a restore is kept beside the backup and restores in its turn.
set -euo pipefail
q7tctl=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
snapshot() { (cd "$dir/s" && find . -type f -exec md5sum {} + | sort); }

# A store: three profiles (one binds a macro, one switches with a program),
# a macro no profile binds, and the table.
mkdir -p "$dir/s/Profile"
cat >"$dir/game.txt" <<'TEXT'
q7t-profile 1
name "Game"
auto-switch on
program "game.exe"
button middle: macro "Burst"
lift-height 130
macro "Burst"
id 0000002a
down A
pause 11
up A
end
TEXT
"$q7tctl" profile import "$dir/game.txt" "$dir/s/Profile/Profile2.cfg" --store "$dir/s"
"$q7tctl" profile new "One" "$dir/s/Profile/Profile1.cfg"
"$q7tctl" profile new "Three" "$dir/s/Profile/Profile3.cfg"
printf 'id 00001234\nname "Loose"\ndown B\nup B\n' >"$dir/loose.txt"
"$q7tctl" macro from-text "$dir/loose.txt" "$dir/s/00001234.bin"
before=$(snapshot)

"$q7tctl" backup "$dir/all.txt" --store "$dir/s" || fail "backup"
head -n 1 "$dir/all.txt" | grep -qx 'q7t-backup 1' || fail "backup: version line"
grep -qx 'macro "Loose"' "$dir/all.txt" || fail "backup: the macro no profile binds"
[ "$(snapshot)" = "$before" ] || fail "backup changed the store"

# Wiped, and something new in its place: restore gives back exactly what was there.
rm -rf "$dir/s"; mkdir -p "$dir/s/Profile"
"$q7tctl" profile new "Stray" "$dir/s/Profile/Profile5.cfg"
printf 'id 00000077\nname "New"\ndown C\nup C\n' >"$dir/new.txt"
"$q7tctl" macro from-text "$dir/new.txt" "$dir/s/00000077.bin"
"$q7tctl" restore "$dir/all.txt" --store "$dir/s" >"$dir/out" || fail "restore"
[ "$(snapshot)" = "$before" ] || fail "restore: $(diff <(echo "$before") <(snapshot))"
kept="$dir/all (before restore).txt"
grep -qF "kept in $kept" "$dir/out" || fail "restore: where the state before went: $(cat "$dir/out")"
grep -qx 'macro "New"' "$kept" || fail "the state before lacks its macro"
"$q7tctl" backup "$dir/again.txt" --store "$dir/s"
cmp "$dir/all.txt" "$dir/again.txt" || fail "a second backup differs"

# A damaged backup (cut short, a wrong line): nothing restored, nothing kept.
head -n 30 "$dir/all.txt" >"$dir/cut.txt"
sed 's/^lift-height 130$/lift-height 9999/' "$dir/all.txt" >"$dir/wrong.txt"
line=$(grep -n '^lift-height 9999$' "$dir/wrong.txt" | cut -d: -f1)
for f in cut wrong; do
  status=0
  "$q7tctl" restore "$dir/$f.txt" --store "$dir/s" >/dev/null 2>"$dir/err" || status=$?
  [ "$status" -eq 1 ] || fail "restore of $f: status $status"
  grep -q "nothing was restored" "$dir/err" || fail "restore of $f: $(cat "$dir/err")"
  [ ! -e "$dir/$f (before restore).txt" ] || fail "restore of $f kept a state"
  [ "$(snapshot)" = "$before" ] || fail "restore of $f changed the store"
done
grep -q "wrong.txt:$line: " "$dir/err" || fail "the wrong line is not named: $(cat "$dir/err")"

# The state kept before a restore restores in its turn.
"$q7tctl" restore "$kept" --store "$dir/s" >/dev/null || fail "restore of the kept state"
[ -f "$dir/s/00000077.bin" ] && [ -f "$dir/s/Profile/Profile5.cfg" ] || fail "the kept state: $(ls -R "$dir/s")"
[ ! -e "$dir/s/00001234.bin" ] && [ ! -e "$dir/s/Profile/Profile1.cfg" ] || fail "the kept state keeps the backup's"
[ -e "$dir/all (before restore) (before restore).txt" ] || fail "a second kept state"
[ -z "$(find "$dir" -name '*.tmp')" ] || fail "temporary files left"
echo ok
