"""Runs korvel-cli as a CAM script would, --dxf (and --svg) on golden cases,
and reads what it wrote with ezdxf: one closed outline on the gear's layer,
one tip per tooth, the largest radius the report's da/2 itself. Wrong
options and inputs give their one-line message and exit code, and no file.

usage: cli_outline_check.py <korvel-cli> <golden cases folder> <scratch folder>"""
import json
import math
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

import ezdxf

# The tip counting of the CAD writer's own check, so that both agree.
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "export", "tests"))
from cad_dxf_check import tips  # noqa: E402

CLI, CASES, SCRATCH = sys.argv[1:4]


def run(*arguments):
    done = subprocess.run([CLI, *arguments], capture_output=True, text=True,
                          env={**os.environ, "LC_ALL": "C.UTF-8"}, check=False)
    return done.returncode, done.stdout, done.stderr


def case(name):
    return os.path.join(CASES, name + ".korvel")


def quantities(name):
    code, out, err = run("--json", "--separator", ".", case(name))
    assert code == 0, err
    return json.loads(out)["quantities"]


# name, case, --gear, --tolerance as typed, layer
OUTLINES = [
    ("start pair, pinion, default options", "start_pair", None, None, "PINION"),
    ("start pair, wheel", "start_pair", "2", "0.001", "WHEEL"),
    ("helical pair, wheel, coarse", "helical_25_71", "2", "0.01", "WHEEL"),
    ("rounded tip modification, pinion", "tip_modification", "1", "0.001", "PINION"),
    ("odd helical pair, pinion, comma tolerance", "odd_helical_rollers", "1", "0,005", "PINION"),
    ("negative equalising shift, finest tolerance", "spur_20_40", "1", "0.0001", "PINION"),
]


def check_outline(name, case_name, gear, tolerance_text, layer):
    dxf = os.path.join(SCRATCH, case_name + "-" + (gear or "1") + ".dxf")
    svg = dxf[:-4] + ".svg"
    arguments = [case(case_name), "--dxf", dxf]
    if gear:
        arguments += ["--gear", gear]
    if tolerance_text:
        arguments += ["--tolerance", tolerance_text]
    with_svg = "--svg" in run("--help")[1]
    if with_svg:
        arguments += ["--svg", svg]
    code, out, err = run(*arguments)
    assert (code, out, err) == (0, "", ""), f"{name}: exit {code}, {out!r}, {err!r}"

    member = gear or "1"
    q = quantities(case_name)
    teeth = int(q["Z" + member]["value"])
    tip = q["Da" + member]["value"] / 2
    tolerance = float((tolerance_text or "0.001").replace(",", "."))

    doc = ezdxf.readfile(dxf)
    assert doc.header.get("$INSUNITS") == 4, f"{name}: drawing units are not millimetres"
    entities = list(doc.modelspace())
    assert len(entities) == 1, f"{name}: {len(entities)} entities"
    outline = entities[0]
    assert outline.dxftype() == "LWPOLYLINE", f"{name}: {outline.dxftype()}"
    assert outline.closed, f"{name}: the outline is open"
    assert outline.dxf.layer == layer, f"{name}: layer {outline.dxf.layer}"
    radii = [math.hypot(x, y) for x, y in outline.get_points("xy")]
    # The tip circle is the report's da, not merely within the tolerance of it.
    assert abs(max(radii) - tip) <= 1e-9, f"{name}: largest radius {max(radii)} for {tip}"
    counted = tips(radii, tip, tolerance)
    assert counted == teeth, f"{name}: {counted} tips for {teeth} teeth"

    if with_svg:
        paths = [e for e in ElementTree.parse(svg).iter() if e.tag.endswith("path")]
        assert len(paths) == 1, f"{name}: {len(paths)} paths in the SVG"
        root = ElementTree.parse(svg).getroot()
        box = [float(v) for v in root.get("viewBox").split()]
        assert box[2] >= 2 * tip and box[3] >= 2 * tip, f"{name}: SVG view box {box}"
        size = [root.get("width"), root.get("height")]
        assert size == [f"{root.get('viewBox').split()[2]}mm", f"{root.get('viewBox').split()[3]}mm"], \
            f"{name}: SVG size {size} for the view box {box}"
    print(f"{name}: {len(radii)} points, {counted} tips, largest radius {max(radii):.6f}")


def with_modification(kind, base="start_pair"):
    with open(case(base), encoding="utf-8") as source:
        calc = json.load(source)
    calc["entries"]["cbM"] = kind
    path = os.path.join(SCRATCH, f"{base}-{kind}.korvel")
    with open(path, "w", encoding="utf-8") as target:
        json.dump(calc, target, ensure_ascii=False)
    return path


def unknown_modification_file():
    return with_modification("Косая")


def check_modification_kinds():
    """The kind is read from cbM: each of the three cuts its own tip."""
    outlines = {}
    for kind in ("Без модификации", "Прямая", "Закругленная"):
        dxf = os.path.join(SCRATCH, f"kind-{kind}.dxf")
        code, _, err = run(with_modification(kind, "tip_modification"), "--dxf", dxf)
        assert code == 0, f"{kind}: {err}"
        outlines[kind] = tuple(next(iter(ezdxf.readfile(dxf).modelspace())).get_points("xy"))
    assert len(set(outlines.values())) == 3, "two tip modification kinds cut the same outline"
    print("tip modification kinds: three different outlines")


def refusals():
    out = os.path.join(SCRATCH, "refused.dxf")
    pair = case("start_pair")
    unknown = unknown_modification_file()
    usage = "\nСправка: korvel-cli --help\n"
    # name, arguments, exit code, standard error exactly
    return [
        ("tolerance zero", [pair, "--dxf", out, "--tolerance", "0"], 2,
         "korvel-cli: --tolerance: допуск на хорду «0» должен быть числом от 0.0001 до 1 мм" + usage),
        ("tolerance negative", [pair, "--dxf", out, "--tolerance", "-0.01"], 2,
         "korvel-cli: --tolerance: допуск на хорду «-0.01» должен быть числом от 0.0001 до 1 мм"
         + usage),
        ("tolerance too coarse", [pair, "--dxf", out, "--tolerance=5"], 2,
         "korvel-cli: --tolerance: допуск на хорду «5» должен быть числом от 0.0001 до 1 мм" + usage),
        ("tolerance no number", [pair, "--dxf", out, "--tolerance", "1e-3мм"], 2,
         "korvel-cli: --tolerance: допуск на хорду «1e-3мм» должен быть числом от 0.0001 до 1 мм"
         + usage),
        ("gear three", [pair, "--dxf", out, "--gear", "3"], 2,
         "korvel-cli: --gear: номер колеса «3»: ожидается 1 (шестерня), 2 (колесо) или pair (пара)"
         + usage),
        ("gear without an outline", [pair, "--gear", "2"], 2,
         "korvel-cli: --gear: действует только с --dxf, --svg, --step или --sheet" + usage),
        ("tolerance without an outline", [pair, "--tolerance", "0.01"], 2,
         "korvel-cli: --tolerance: действует только с --dxf, --svg или --step" + usage),
        ("two calculation files", [pair, pair, "--dxf", out], 2,
         "korvel-cli: --dxf, --svg, --step и --sheet записывают по одному файлу расчета: укажите "
         "один файл" + usage),
        ("json with an outline", [pair, "--json", "--dxf", out], 2,
         "korvel-cli: --json не сочетается с --dxf, --svg, --step и --sheet" + usage),
        ("pair with a sheet", [pair, "--sheet", out, "--gear", "pair"], 2,
         "korvel-cli: --gear pair: пару в зацеплении записывают только --dxf, --svg и --step"
         + usage),
        ("accuracy without a sheet", [pair, "--dxf", out, "--accuracy", "7-C"], 2,
         "korvel-cli: --accuracy, --control и --deviations действуют только с --sheet" + usage),
        ("deviations one number", [pair, "--sheet", out, "--deviations=-0.06"], 2,
         "korvel-cli: --deviations: отклонения «-0.06»: ожидаются два числа через запятую, "
         "верхнее и нижнее, например -0.060,-0.150" + usage),
        ("deviations out of order", [pair, "--sheet", out, "--deviations=-0.15,-0.06"], 2,
         "korvel-cli: --deviations: отклонения «-0.15,-0.06»: верхнее меньше нижнего" + usage),
        ("deviations a word", [pair, "--sheet", out, "--deviations=-0.06,abc"], 2,
         "korvel-cli: --deviations: отклонения «-0.06,abc»: ожидаются два числа через запятую, "
         "верхнее и нижнее, например -0.060,-0.150" + usage),
        ("control unknown", [pair, "--sheet", out, "--control", "X"], 2,
         "korvel-cli: --control: размер «X»: ожидается W, M или S" + usage),
        ("folder missing for the solid", [pair, "--step", "/nonexistent-folder/x.step"], 3,
         "korvel-cli: /nonexistent-folder/x.step: не удалось записать: папка не найдена\n"),
        ("folder missing for the sheet", [pair, "--sheet", "/nonexistent-folder/x.dxf"], 3,
         "korvel-cli: /nonexistent-folder/x.dxf: не удалось записать: папка не найдена\n"),
        ("folder missing for the sheet as PDF", [pair, "--sheet", "/nonexistent-folder/x.pdf"], 3,
         "korvel-cli: /nonexistent-folder/x.pdf: не удалось записать: папка не найдена\n"),
        ("folder missing for the report as PDF", [pair, "--pdf", "/nonexistent-folder/x.pdf"], 3,
         "korvel-cli: /nonexistent-folder/x.pdf: не удалось записать: папка не найдена\n"),
        ("missing calculation file", ["/nonexistent/pair.korvel", "--dxf", out], 1,
         "korvel-cli: /nonexistent/pair.korvel: не удалось прочитать: папка не найдена\n"),
        ("entry no number", [case("fault_teeth_letters"), "--dxf", out], 1,
         f"korvel-cli: {case('fault_teeth_letters')}: поле eZ1 «Число зубьев шестерни Z1»: "
         "Текст «18abc» не является числом: ожидается число с точкой или запятой, "
         "например 7.5 или 7,5.\n"),
        ("unknown tip modification", [unknown, "--dxf", out], 1,
         f"korvel-cli: {unknown}: поле cbM «Линия модификации головки»: «Косая» — ожидается "
         "«Без модификации», «Прямая» или «Закругленная»\n"),
        ("folder missing for the outline", [pair, "--dxf", "/nonexistent-folder/x.dxf"], 3,
         "korvel-cli: /nonexistent-folder/x.dxf: не удалось записать: папка не найдена\n"),
        ("both outlines to standard output", [pair, "--dxf", "-", "--svg", "-"], 2,
         "korvel-cli: --dxf и --svg не могут оба писать в стандартный вывод" + usage),
    ]


def main():
    os.makedirs(SCRATCH, exist_ok=True)
    failures = []
    for check, row in [(check_outline, row) for row in OUTLINES] + [(check_modification_kinds, ())]:
        try:
            check(*row)
        except AssertionError as failure:
            failures.append(str(failure))
    for name, arguments, expected_code, expected_err in refusals():
        refused = os.path.join(SCRATCH, "refused.dxf")
        if os.path.exists(refused):
            os.remove(refused)
        code, out, err = run(*arguments)
        if (code, out, err) != (expected_code, "", expected_err) or os.path.exists(refused):
            failures.append(f"{name}: exit {code}, out {out!r}, err {err!r}")
        else:
            print(f"{name}: exit {code}")
    for failure in failures:
        print("FAILED", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
