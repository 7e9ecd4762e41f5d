#!/usr/bin/python3
"""Runs every JSON output of vesk-save on generated saves and validates it
against its schema in docs/schema/ with the distribution's jsonschema.

usage: json_schemas.py VESK_SAVE VESK_SAMPLE_GEN SCHEMA_FOLDER
"""
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile

import jsonschema

tool, samplegen, schemas = sys.argv[1:4]
failures = []


def run(*arguments, expect=(0,)):
    result = subprocess.run([tool, *arguments], capture_output=True, env=environment)
    if result.returncode not in expect:
        sys.exit(f"vesk-save {' '.join(map(str, arguments))}: exit {result.returncode}\n{result.stderr.decode()}")
    return json.loads(result.stdout)


def check(schema_name, document, what):
    with open(os.path.join(schemas, schema_name + ".schema.json"), encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft7Validator.check_schema(schema)
    errors = list(jsonschema.Draft7Validator(schema).iter_errors(document))
    for error in errors:
        failures.append(f"{what}: {'/'.join(map(str, error.absolute_path))}: {error.message}")
    print(f"{'ok  ' if not errors else 'FAIL'} {what}")
    return document


with tempfile.TemporaryDirectory() as scratch:
    environment = dict(os.environ, HOME=os.path.join(scratch, "home"), XDG_DATA_HOME=os.path.join(scratch, "data"),
                       XDG_CONFIG_HOME=os.path.join(scratch, "config"), LANG="C.UTF-8", LANGUAGE="")
    os.makedirs(environment["HOME"])
    game = os.path.join(scratch, "game")
    subprocess.run([samplegen, "demo", game], check=True, capture_output=True)

    check("where", run("where", "--json", "--save-folder", game), "where --json")
    listed = check("list", run("list", game, "--json"), "list --json")
    if not any("error" in entry for entry in listed["saves"]):
        failures.append("list --json: the file that is no save has no error")
    save = next(entry["path"] for entry in listed["saves"] if "error" not in entry)

    check("dump", run("dump", save), "dump")
    check("dump", run("dump", save, "--compact"), "dump --compact")
    variables = {}
    for which in ("global", "local"):
        variables[which] = check("vars", run("vars", save, which, "--json"), f"vars {which} --json")["variables"]

    # A copy with a changed number, a string turned number, a new variable
    # and the order changed: every kind of value in the listing.
    edited = os.path.join(scratch, "edited.sav")
    shutil.copyfile(save, edited)
    number = next(v for v in variables["global"] if v["type"] == "number")
    edits = [{"op": "set", "list": "global", "name": number["name"], "value": str(number["value"] + 1)},
             {"op": "create", "list": "local", "name": "json_check_added", "type": "string", "value": "x"},
             {"op": "character", "character": "hero", "field": "money", "value": 12345}]
    strings = [v for v in variables["global"] if v["type"] == "string"]
    if strings:
        edits.append({"op": "retype", "list": "global", "name": strings[0]["name"], "type": "number"})
    with open(os.path.join(scratch, "edits.json"), "w", encoding="utf-8") as f:
        json.dump(edits, f)
    subprocess.run([tool, "apply", edited, os.path.join(scratch, "edits.json")], check=True, env=environment,
                   capture_output=True)
    different = check("diff", run("diff", save, edited, "--json", "--include-order", expect=(1,)), "diff --json")
    if different["equal"] or not different["differences"]:
        failures.append("diff --json: the edited copy compares equal")
    check("diff", run("diff", edited, "--backup", "--json", expect=(1,)), "diff --backup --json")
    # Two different saves: characters, header fields and carried blocks too.
    readable = [entry["path"] for entry in listed["saves"] if "error" not in entry]
    check("diff", run("diff", readable[0], readable[1], "--json", "--include-order", expect=(1,)),
          "diff --json (two saves)")
    same = os.path.join(scratch, "same.sav")
    shutil.copyfile(save, same)
    check("diff", run("diff", save, same, "--json"), "diff --json (equal)")

    # A game folder and a save whose names are not UTF-8 (Windows-1251, as
    # unpacked from an old archive): "path" readable, "pathBytes" exact.
    odd = os.path.join(os.fsencode(scratch), b"\xc2\xe5\xf1\xea")
    odd_save = os.path.join(odd, b"Save", b"\xf1\xee\xf5\xf0.sav")
    os.makedirs(os.path.dirname(odd_save))
    shutil.copyfile(save, odd_save)
    found = check("where", run("where", "--json", "--save-folder", odd), "where --json (a name that is not UTF-8)")
    if base64.b64decode(found["folders"][0].get("pathBytes", "")) != odd:
        failures.append("where --json: pathBytes does not give the folder's bytes")
    odd_listed = check("list", run("list", odd, "--json"), "list --json (a name that is not UTF-8)")
    if [base64.b64decode(entry.get("pathBytes", "")) for entry in odd_listed["saves"]] != [odd_save]:
        failures.append("list --json: pathBytes does not give the save's bytes")
    compared = check("diff", run("diff", odd_save, save, "--json"), "diff --json (a name that is not UTF-8)")
    if base64.b64decode(compared.get("firstBytes", "")) != odd_save or "secondBytes" in compared:
        failures.append("diff --json: firstBytes does not give the first save's bytes")

if failures:
    print("\n".join(failures), file=sys.stderr)
    sys.exit(1)
