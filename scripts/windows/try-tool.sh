#!/usr/bin/env bash
# The tool's round trips under Wine, run from an unpacked copy of the
# portable zip: dump, vars, set, apply, resave and diff on generated saves
# whose names and folder hold Cyrillic letters and spaces; every written save
# is read back, and its .bak is the save as it was before.
#   scripts/windows/try-tool.sh UNPACKED_FOLDER SAMPLE_GEN_EXE WORK_FOLDER
# Needs WINEPREFIX set; the sample generator finds its DLLs through WINEPATH,
# the tool only through its own folder (a DLL missing from the zip fails here).
set -euo pipefail
unpacked=$1 samplegen=$2 work=$3
samplegen_path=${WINEPATH:-}
unset WINEPATH
tool="$unpacked/vesk-save.exe"
rm -rf "$work" && mkdir -p "$work/Сохранения игрока"
saves="$work/Сохранения игрока"
failures=0 checks=0
check() {  # check DESCRIPTION COMMAND...: the command must succeed; a run's
  # output is kept in last.out for the checks that follow it
  local what=$1
  shift
  checks=$((checks + 1))
  if ! "$@" >"$work/this.out" 2>"$work/last.err"; then
    failures=$((failures + 1))
    echo "   FAILED: $what"
    sed 's/^/      /' "$work/last.err" | tail -n 5
    return 0
  fi
  [ "$1" = run ] && mv "$work/this.out" "$work/last.out"
  return 0
}
run() { wine "$tool" "$@"; }

echo "== The tool under Wine, from $(basename "$unpacked") in \"$(basename "$(dirname "$unpacked")")\""
(cd "$work" && export WINEPATH=$samplegen_path && wine "$samplegen" save plain.sav --seed 7 >/dev/null &&
  wine "$samplegen" save other.sav --seed 8 >/dev/null)
mv "$work/plain.sav" "$saves/Сохранение 1.sav"
mv "$work/other.sav" "$saves/другое сохранение.sav"
save="$saves/Сохранение 1.sav"
cp "$save" "$work/original.sav"

check "--version" run --version
check "dump" run dump "$save"
check "dump gives JSON" python3 -c 'import json,sys; json.load(open(sys.argv[1], encoding="utf-8"))' "$work/last.out"
check "vars" run vars "$save" global
first=$(head -n 1 "$work/last.out")
var_name=$(cut -f1 <<<"$first")
var_type=$(cut -f2 <<<"$first")
value=4242
[ "$var_type" = "Строка" ] && value="привет из Wine"
check "set $var_name" run set "$save" global "$var_name" "$value"
check "the set save reads back" run vars "$save" global
check "the set value is stored" grep -qF "$var_name"$'\t'"$var_type"$'\t'"$value" "$work/last.out"
check "the .bak is the save before" cmp -s "$work/original.sav" "${save%.sav}.bak"

cat >"$work/edits.json" <<'JSON'
[
  {"op": "create", "list": "local", "name": "wine_проверка", "type": "string", "value": "текст с пробелами"},
  {"op": "create", "list": "global", "name": "wine_number", "type": "number", "value": 17}
]
JSON
check "apply" run apply "$save" "$work/edits.json"
check "the applied save reads back" run vars "$save" local
check "the created string is stored" grep -qF $'wine_проверка\tСтрока\tтекст с пробелами' "$work/last.out"
cp "$save" "$work/applied.sav"
check "resave" run resave "$save"
check "the resaved save reads back" run dump "$save"
check "resave keeps the model" bash -c 'wine "$1" diff "$2" "$3" >/dev/null' _ "$tool" "$work/applied.sav" "$save"
checks=$((checks + 1))
set +e
run diff "$work/original.sav" "$save" --json >"$work/diff.json" 2>"$work/last.err"
rc=$?
set -e
if [ "$rc" -ne 1 ] || ! grep -q 'wine_number' "$work/diff.json"; then
  failures=$((failures + 1))
  echo "   FAILED: diff of the edited save against the original (exit $rc)"
fi
check "list finds both saves" run list "$saves"
check "list names the Cyrillic files" grep -qF "другое сохранение.sav" "$work/last.out"

echo "   $checks checks, $((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
