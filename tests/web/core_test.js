// The WebAssembly core under node against the native programs, on a table of
// problems typed in the form and of input files: the same screen lines,
// report bytes (stamps aside), table rows, drawings, CSV bytes, read errors
// and stops; and the page's SHA-256 against node's. Each native run is a child process in a directory of its own.
//
// Usage: node --no-experimental-fetch core_test.js WEB_DIR WEDGE WEDGE_CHECK

"use strict";

const assert = require("assert");
const childProcess = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

const [webDir, wedgePath, checkPath] =
    process.argv.slice(2).map((p) => path.resolve(p));
const clock = [2026, 6, 10, 9, 5, 7];

let failures = 0;
let cases = 0;
function check(what, body) {
  cases += 1;
  try {
    body();
  } catch (error) {
    failures += 1;
    console.log(`FAIL ${what}\n${error.message}\n`);
  }
}

function freshDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), "wedge-web-core-"));
}

function run(program, args, cwd, input) {
  const result = childProcess.spawnSync(program, args, {
    cwd,
    input: input === undefined ? "" : input,
    maxBuffer: 1 << 30,
  });
  return {
    status: result.status,
    stdout: result.stdout.toString("latin1"),
    stderr: result.stderr.toString("latin1"),
  };
}

// The report's date and time stamps, which come from each run's own clock.
function maskStamps(report) {
  return report.replace(/^(\n)(.{9})/, "$1DD-MMM-YY")
      .replace(/^(\n[^\n]*\n)(.{8})/, "$1hh:mm:ss");
}

// The screen lines of one keyboard problem: after the report name's prompt,
// up to the closing line.
function solutionLines(stdout) {
  const start = stdout.indexOf(" ENTER OUTPUT FILE NAME:\r\n");
  const end = stdout.lastIndexOf("       UNLESS NO FURTHER INPUT");
  assert.ok(start >= 0 && end > start, `no solution in: ${stdout}`);
  return stdout.slice(start + " ENTER OUTPUT FILE NAME:\r\n".length, end)
      .replace(/\r\n/g, "\n");
}

// A form text as typed at wedge's keyboard: a number without a point gets
// one, since the keyboard's columns would otherwise imply decimals.
function keyboardText(text, width) {
  const t = text.trim();
  const typed = /[.eE]/.test(t) ? t : t + ".";
  assert.ok(typed.length <= width, `${typed} is wider than ${width}`);
  return typed.padStart(width);
}

function keyboardLine(fields) {
  const widths = [7, 7, 7, 5, 7, 7, 6];
  return fields.map((f, i) => keyboardText(f, widths[i])).join("");
}

// Form problems: the page's answer against wedge typed at its keyboard and
// wedge-check --values, in US units.
const formCases = [
  ["the default wall", ["16.375", "3.75", "18.25", "0.11", "30", "26.5651", "1.5"]],
  ["level ground, no surcharge", ["20", "0", "20", "0.12", "34", "0", "0"]],
  ["a far slope end", [" 10 ", "60", "40", "0.12", "36", "26.5651", "2"]],
  ["an exponent", ["1.5e1", "3.75", "16.875", "0.11", "28", "26.5651", "1.5"]],
  ["PHI 0: no convergence", ["16.375", "3.75", "18.25", "0.11", "0", "26.5651", "1.5"]],
  ["a slope steeper than PHI", ["16.375", "10", "30", "0.11", "25", "53.7", "0"]],
  ["no weight at all: NaN figures", ["16.375", "3.75", "18.25", "0", "30", "26.5651", "0"]],
  ["negative XG: no-check", ["16.375", "-3", "18.25", "0.11", "30", "26.5651", "1.5"]],
  ["PHI 90: no-check", ["16.375", "3.75", "18.25", "0.11", "90", "26.5651", "1.5"]],
  ["ground below the heel", ["16.375", "3.75", "-2", "0.11", "30", "26.5651", "1.5"]],
];

function nativeForm(fields, units) {
  const dir = freshDir();
  try {
    const wedge = run(wedgePath, [], dir,
        "\n" + keyboardLine(fields) + "\nREPORT.OUT\n");
    const values = fields.map((f) => f.trim()).join(" ");
    const args = ["--values", values, "--svg", "drawings"];
    if (units === "si") args.push("--units", "si");
    const table = run(checkPath, args, dir);
    return {
      screen: solutionLines(wedge.stdout),
      report: fs.readFileSync(path.join(dir, "REPORT.OUT")).toString("latin1"),
      table: table.stdout.split("\n").slice(0, 3).join("\n") + "\n",
      svg: fs.readFileSync(path.join(dir, "drawings", "values-1.svg"), "latin1"),
    };
  } finally {
    fs.rmSync(dir, {recursive: true});
  }
}

// wedge-check's drawing of --values with the heading the form's drawing
// takes in place of "--values, problem 1": the form has no file and no
// problem number.
function asFormDrawing(svg) {
  const heading = ">--values, problem 1</text>";
  assert.strictEqual(svg.split(heading).length, 2, "wedge-check's heading");
  return svg.replace(heading, ">One problem typed in the form</text>");
}

function compareForm(M, what, fields) {
  check(`form: ${what}`, () => {
    const page = JSON.parse(M.solveForm(fields, "us", "", clock));
    assert.deepStrictEqual(page.field_errors, []);
    const native = nativeForm(fields, "us");
    assert.strictEqual(page.screen, native.screen);
    assert.strictEqual(maskStamps(page.report), maskStamps(native.report));
    assert.strictEqual(page.check.heading + page.check.row, native.table);
    assert.strictEqual(page.svg, asFormDrawing(native.svg));
    for (const [name, text] of Object.entries(page.check.figures)) {
      assert.ok(/^-?[0-9]/.test(text) || text === "-", `${name}: ${text}`);
    }
    for (const flag of page.check.flags) {
      assert.ok(flag.meaning.length > 0 && flag.action.length > 0, flag.name);
    }
  });
}

// The form's names and unit labels, which the page shows beside its fields
// and over its table, are wedge-check's: the CSV's names of the values and
// the table's units line in either system.
function compareLabels(M) {
  check("form: value names and unit labels", () => {
    const labels = JSON.parse(M.valueLabels());
    const values = "16.375 3.75 18.25 0.11 28 26.5651 1.5";
    const csv = run(checkPath, ["--csv", "-", "--values", values], os.tmpdir());
    assert.deepStrictEqual(labels.names, csv.stdout.split(",").slice(2, 9));
    for (const units of ["us", "si"]) {
      const table = run(checkPath, ["--units", units, "--values", values], os.tmpdir());
      const unitsLine = table.stdout.split("\n")[1].trim().split(/ +/);
      const l = labels[units];
      assert.deepStrictEqual(unitsLine, [l.force, l.force, "%", l.moment, l.moment]);
    }
    assert.deepStrictEqual(labels.us.values, ["ft", "ft", "ft", "k/ft3", "deg", "deg", "ksf"]);
    assert.deepStrictEqual(labels.si.values, ["m", "m", "m", "kN/m3", "deg", "deg", "kPa"]);
    assert.strictEqual(labels.si.length, "m");
  });
}

// SI: wedge solves the converted values; the check is wedge-check's of the
// values as typed, labelled in SI.
function compareSi(M) {
  check("form: SI", () => {
    const typed = ["5", "1.2", "5.7", "17.3", "30", "26.5651", "70"];
    const page = JSON.parse(M.solveForm(typed, "si", "", clock));
    const usPage = JSON.parse(M.solveForm(page.values, "us", "", clock));
    assert.strictEqual(page.screen, usPage.screen);
    assert.strictEqual(page.report, usPage.report);
    assert.strictEqual(Number(page.values[0]), 5 / 0.3048);
    const native = nativeForm(typed, "si");
    assert.strictEqual(page.check.heading + page.check.row, native.table);
    assert.strictEqual(page.svg, asFormDrawing(native.svg));
    assert.strictEqual(page.check.unit_labels.force, "kN/m");
  });
  check("form: SI value beyond a double once in feet", () => {
    const typed = ["1e308", "1.2", "5.7", "17.3", "30", "26.5651", "70"];
    const page = JSON.parse(M.solveForm(typed, "si", "", clock));
    assert.strictEqual(page.values[0], "inf");
  });
}

// YC 0 in the form: wedge's keyboard solves its default problem, and the
// rest of the answer (values, second opinion, drawing) is of that problem
// too, in the program's units whatever units were chosen.
function compareDefaultProblem(M) {
  const defaultValues = ["16.375", "3.75", "18.25", String(Math.fround(0.11)), "28",
                         String(Math.fround(26.5651)), "1.5"];
  const cases = [
    ["us", ["0", "1", "2", "0.12", "34", "0", "0"]],
    ["si", ["-0.0", "5", "6", "17", "30", "10", "20"]],
  ];
  for (const [units, fields] of cases) {
    check(`form: YC ${fields[0]} in ${units}`, () => {
      const page = JSON.parse(M.solveForm(fields, units, "", clock));
      assert.strictEqual(page.default_problem, true);
      assert.deepStrictEqual(page.values.map(Number), defaultValues.map(Number));
      const dir = freshDir();
      try {
        const wedge = run(wedgePath, [], dir, "\n" + keyboardLine(fields) + "\nREPORT.OUT\n");
        assert.strictEqual(page.screen, solutionLines(wedge.stdout));
        const report = fs.readFileSync(path.join(dir, "REPORT.OUT")).toString("latin1");
        assert.strictEqual(maskStamps(page.report), maskStamps(report));
        const table = run(checkPath, ["--values", defaultValues.join(" "), "--svg", "d"], dir);
        assert.strictEqual(page.check.heading + page.check.row,
                           table.stdout.split("\n").slice(0, 3).join("\n") + "\n");
        assert.strictEqual(page.svg, asFormDrawing(
            fs.readFileSync(path.join(dir, "d", "values-1.svg"), "latin1")));
        assert.strictEqual(page.check.unit_labels.force, "k/ft");
      } finally {
        fs.rmSync(dir, {recursive: true});
      }
    });
  }
  check("form: YC not 0 is no default problem", () => {
    const page = JSON.parse(M.solveForm(["1e-300", "1", "2", "0.12", "34", "0", "0"], "us", "",
                                        clock));
    assert.strictEqual(page.default_problem, false);
    assert.strictEqual(page.values[0], "1e-300");
  });
}

// Problems at the ends of the double range, which wedge's keyboard cannot
// take: the page's check and drawing against wedge-check --values. A drawing
// that ran on without end would abort the module.
function compareExtremeForms(M) {
  const cases = [
    ["YC the largest double",
      ["1.7976931348623157e308", "3.75", "18.25", ".11", "28", "26.5651", "1.5"]],
    ["every length the largest double",
      ["1.7976931348623157e308", "1.7976931348623157e308",
        "1.7976931348623157e308", ".11", "28", "26.5651", "1.5"]],
    ["subnormal lengths", ["4.9e-324", "9.9e-324", "1.5e-323", ".11", "28", "0", "0"]],
    // YC -0 is the keyboard's 0, the default problem: XG and BETA are -0.
    ["-0 lengths", ["16.375", "-0", "16.375", ".11", "28", "-0", "1.5"]],
    // No largest thrust: its plane is NaN beside the curve's planes.
    ["slope end at the top of a 1 ft wall", ["1", "-0", "-0", ".12", "30", "0", "0"]],
  ];
  for (const [what, fields] of cases) {
    check(`form: ${what}`, () => {
      const page = JSON.parse(M.solveForm(fields, "us", "", clock));
      assert.deepStrictEqual(page.field_errors, []);
      const dir = freshDir();
      try {
        const table = run(checkPath,
            ["--values", fields.join(" "), "--svg", "drawings"], dir);
        assert.strictEqual(page.check.heading + page.check.row,
            table.stdout.split("\n").slice(0, 3).join("\n") + "\n");
        assert.strictEqual(page.svg, asFormDrawing(
            fs.readFileSync(path.join(dir, "drawings", "values-1.svg"), "latin1")));
      } finally {
        fs.rmSync(dir, {recursive: true});
      }
    });
  }
}

function compareBadFields(M) {
  const cases = [
    [["abc", "3.75", "18.25", "0.11", "30", "26.5651", "1.5"], [0]],
    [["16.375", "", "18.25", "0.11", "30", "26.5651", "1.5"], [1]],
    [["16.375", "3.75", "1e999", "0.11", "30", "26.5651", "1.5"], [2]],
    [["16.375", "3.75", "18.25", "0,11", "NaN", "26.5651", "1.5"], [3, 4]],
    [["16.375", "3.75", "18.25", "0.11", "30", "26.5.651", "1 5"], [5, 6]],
  ];
  for (const [fields, bad] of cases) {
    check(`form: bad fields ${bad}`, () => {
      const page = JSON.parse(M.solveForm(fields, "us", "", clock));
      assert.deepStrictEqual(page.field_errors.map((e) => e.index), bad);
      assert.deepStrictEqual(Object.keys(page), ["field_errors"]);
      for (const e of page.field_errors) assert.ok(e.message.length > 0);
    });
  }
}

// Random value records in the file layout, from a fixed seed.
function randomFile(problems) {
  let seed = 12345;
  const random = () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  };
  const field = (x, width, places) => x.toFixed(places).slice(0, width).padStart(width);
  const lines = [];
  for (let i = 1; i <= problems; i++) {
    const yc = 5 + 35 * random();
    const phi = 20 + 20 * random();
    const beta = random() < 0.3 ? 0 : (phi + 5) * random();
    const xg = random() < 0.3 ? 0 : 60 * random();
    const yg = yc + xg * Math.tan(beta * Math.PI / 180);
    const wsc = random() < 0.3 ? 0 : 3 * random();
    lines.push(`PROBLEM ${i}`);
    lines.push(field(yc, 7, 3) + field(xg, 7, 3) + field(Math.min(yg, 999), 7, 3) +
        field(0.09 + 0.05 * random(), 5, 3) + field(phi, 7, 4) +
        field(beta, 7, 4) + field(wsc, 6, 3));
    if (i === 1) lines.push("WALL.OUT");
  }
  return lines.join("\r\n") + "\r\nEND\r\n";
}

const fileCases = [
  ["two problems", fs.readFileSync(path.join(__dirname, "../../examples/two_problems.dat"))],
  ["slopes", fs.readFileSync(path.join(__dirname, "../../examples/slopes.dat"))],
  ["a bad record: wedge stops, wedge-check goes on",
   "T1\n 16.375  3.750 18.2500.110 28.00026.5651 1.500\nR.OUT\nT2\n 16.375  3.750 18.25X0.110\nT3\n 16.375  3.750 18.2500.110 30.00026.5651 1.500\nEND\n"],
  ["ends after a value record: wedge stops at the skip",
   "T1\n 16.375  3.750 18.2500.110 28.00026.5651 1.500\nR.OUT\nT2\n 20,0,20,.12,34,0,0"],
  ["ends at the report name",
   "T1\n 16.375  3.750 18.2500.110 28.00026.5651 1.500\n"],
  ["a bad first record", "T1\n1.2.3\nR.OUT\nEND\n"],
  ["a byte-order mark, and GAMMA and WSC left blank",
   "\uFEFFT1\n 16.375  3.750 18.25     28.00026.5651\nR.OUT\nEND\n"],
  ["no problem", "only a title\n"],
  ["lines that end in CR alone", "T1\r 16.375  3.750 18.2500.110 28.00026.5651 1.500\rR.OUT\r"],
  ["a NUL byte in a title", Buffer.from("T1\n 16.375  3.750 18.2500.110 28.00026.5651 1.500\nR.OUT\nT\0 2\n 16.375  3.750 18.2500.110 30.00026.5651 1.500\nEND\n", "latin1")],
  ["a title of 300 bytes in UTF-8", "T" + "\u00e9".repeat(150) + "\n 16.375  3.750 18.2500.110 28.00026.5651 1.500\nR.OUT\nEND\n"],
  ["a report name that its 24th column cuts inside a UTF-8 character",
   "T1\n 16.375  3.750 18.2500.110 28.00026.5651 1.500\na" + "\u00e9".repeat(12) + "\nEND\n"],
  ["300 random problems", randomFile(300)],
];

// The cells of a CSV text, row by row; no cell here holds a quote.
function csvCells(text) {
  return text.split("\r\n").map((row) => row.split(","));
}

// CSV texts agree when every row has the same cells: text cells exactly,
// numbers exactly or, where the browser's libm differs from the native one
// in a last bit, to 12 significant digits, or to the relative tolerance
// `looser` gives a column by its name. Returns how many rows differ at all.
function compareCsv(page, native, looser = {}) {
  const a = csvCells(page);
  const b = csvCells(native);
  const tolerance = b[0].map((name) => looser[name] || 1e-12);
  assert.strictEqual(a.length, b.length, "CSV rows");
  let differing = 0;
  for (let i = 0; i < a.length; i++) {
    assert.strictEqual(a[i].length, b[i].length, `cells of CSV row ${i}`);
    let same = true;
    for (let j = 0; j < a[i].length; j++) {
      if (a[i][j] === b[i][j]) continue;
      same = false;
      const x = Number(a[i][j]);
      const y = Number(b[i][j]);
      assert.ok(a[i][j] !== "" && b[i][j] !== "" && Number.isFinite(x) &&
          Number.isFinite(y) && Math.abs(x - y) <= tolerance[j] * Math.abs(y),
          `CSV row ${i} cell ${j}: ${a[i][j]} against ${b[i][j]}`);
    }
    if (!same) differing += 1;
  }
  return differing;
}

function pageFile(M, name, bytes, chunk) {
  const run = new M.FileRun(name, "us", clock);
  const report = [];
  const csv = [];
  const rows = [];
  const errors = [];
  let last;
  const take = (answer) => {
    last = JSON.parse(answer);
    rows.push(...last.rows);
    errors.push(...last.errors);
    report.push(Buffer.from(run.takeReport()));
    csv.push(Buffer.from(run.takeCsv()));
  };
  for (let at = 0; at < bytes.length; at += chunk) {
    take(run.feed(bytes.subarray(at, at + chunk)));
  }
  take(run.finish());
  run.delete();
  assert.ok(last.done);
  return {report: Buffer.concat(report).toString("latin1"),
    csv: Buffer.concat(csv).toString("latin1"), rows, errors, last};
}

// The native programs on IN.DAT holding `bytes`, in `dir`.
function nativeFile(dir, bytes) {
  fs.writeFileSync(path.join(dir, "IN.DAT"), bytes);
  const wedge = run(wedgePath, [], dir, "IN.DAT\n");
  const checked = run(checkPath, ["IN.DAT", "--csv", "out.csv"], dir);
  const reports = fs.readdirSync(dir)
      .filter((f) => f !== "IN.DAT" && f !== "out.csv");
  const read = (name) => fs.existsSync(path.join(dir, name)) ?
      fs.readFileSync(path.join(dir, name)).toString("latin1") : "";
  return {
    reportName: reports.length === 1 ? reports[0] : "",
    report: reports.length === 1 ? read(reports[0]) : "",
    csv: read("out.csv"),
    // wedge names the file by its whole path; the page by the name given.
    stopLine: (wedge.stderr.match(/^forrtl: severe.*$/m) || [""])[0]
        .replace(path.join(fs.realpathSync(dir), "IN.DAT"), "IN.DAT"),
    errorLines: checked.stderr.split("\n").filter((l) => l.length > 0),
  };
}

function compareFile(M, what, content) {
  check(`file: ${what}`, () => {
    const bytes = Buffer.isBuffer(content) ? content : Buffer.from(content, "utf8");
    const dir = freshDir();
    let native;
    try {
      native = nativeFile(dir, bytes);
    } finally {
      fs.rmSync(dir, {recursive: true});
    }
    for (const chunk of [1, 7, 4096, bytes.length + 1]) {
      const page = pageFile(M, "IN.DAT", bytes, chunk);
      assert.strictEqual(maskStamps(page.report), maskStamps(native.report),
          `report, pieces of ${chunk}`);
      const differing = compareCsv(page.csv, native.csv);
      if (chunk === 1 && differing > 0) {
        console.log(`${what}: ${differing} CSV rows differ in last digits`);
      }
      assert.strictEqual(page.last.report_stopped, native.stopLine);
      assert.deepStrictEqual(page.errors.map((e) => e.message),
          native.errorLines);
      assert.strictEqual(page.rows.length, native.csv.split("\r\n").length - 2);
      assert.strictEqual(page.last.report_name, native.reportName);
    }
  });
}

// A run stopped by the user after some bytes of a file: its outputs are
// those of the native programs on the file cut after the last whole line
// fed, whether the cut falls inside a title, inside a value record or just
// after a line end.
function compareStop(M) {
  const bytes = Buffer.from(randomFile(300));
  const lineEnd = bytes.indexOf("\n", bytes.length >> 1) + 1;
  const nextEnd = bytes.indexOf("\n", lineEnd) + 1;
  const cuts = [
    ["after a line end", lineEnd, lineEnd],
    ["inside the next record", (lineEnd + nextEnd) >> 1, lineEnd],
    ["inside the record after", nextEnd + 5, nextEnd],
  ];
  for (const [what, fed, whole] of cuts) {
    check(`file: stopped ${what}`, () => {
      const run = new M.FileRun("IN.DAT", "us", clock);
      const rows = JSON.parse(run.feed(bytes.subarray(0, fed))).rows;
      const last = JSON.parse(run.stop());
      const report = Buffer.from(run.takeReport()).toString("latin1");
      const csv = Buffer.from(run.takeCsv()).toString("latin1");
      run.delete();
      assert.ok(last.done);
      const dir = freshDir();
      try {
        const native = nativeFile(dir, bytes.subarray(0, whole));
        assert.strictEqual(maskStamps(report), maskStamps(native.report));
        compareCsv(csv, native.csv);
        assert.strictEqual(rows.length + last.rows.length,
                           native.csv.split("\r\n").length - 2);
      } finally {
        fs.rmSync(dir, {recursive: true});
      }
    });
  }
}

// Wall files: the page's answer against wedge-check on the same file, in a
// directory of its own: the table's heading and rows, the CSV, the
// reader's error message and every wall's drawing.
const wallCases = [
  ["the examples' walls, one of them no-check",
   fs.readFileSync(path.join(__dirname, "..", "..", "examples", "walls.toml"))],
  ["SI, a title with a comma and a quote, then a fault after the first wall",
   'units = "SI"\n[[wall]]\ntitle = "Quay, \\"east\\""\nheight = 5.0\nbatter = -8.0\n' +
   'wall_friction = 20.0\n[wall.soil]\nunit_weight = 18.0\nfriction_angle = 34.0\n' +
   "[wall.ground]\npoints = [[2.0, 1.0], [6.0, 1.5]]\n[[wall.line]]\nat = 3.0\nload = 40.0\n" +
   "[wall.water]\ndepth = 2.5\n" +
   '[[wall]]\ntitle = "typo"\nheight = 4.0\nbatter = 0.0\nwall_friction = 0.0\n' +
   "[wall.soil]\nunit_weight = 18.0\nfriction_angle = 30.0\n[wall.water]\ndepth = 1.0\n" +
   "kh = 0.1\n"],
];

function compareWalls(M, what, content) {
  check(`wall file: ${what}`, () => {
    const bytes = Buffer.isBuffer(content) ? content : Buffer.from(content, "utf8");
    const name = "walls.toml";
    assert.ok(M.isWallFile(name, bytes.subarray(0, 4096)));
    assert.ok(M.isWallFile("WALLS.DAT", bytes.subarray(0, 4096)), "told by its content");
    const dir = freshDir();
    let native;
    const drawings = [];
    try {
      fs.writeFileSync(path.join(dir, name), bytes);
      native = run(checkPath, [name, "--csv", "out.csv", "--svg", "svg"], dir);
      native.csv = fs.readFileSync(path.join(dir, "out.csv")).toString("latin1");
      for (let n = 1; fs.existsSync(path.join(dir, "svg", `walls-${n}.svg`)); ++n) {
        drawings.push(fs.readFileSync(path.join(dir, "svg", `walls-${n}.svg`), "utf8"));
      }
    } finally {
      fs.rmSync(dir, {recursive: true});
    }
    const page = JSON.parse(M.solveWalls(bytes, name));
    const table = native.stdout.split("\n");
    // The heading's two lines, a row per wall, then the summary.
    assert.strictEqual(page.heading + page.walls.map((w) => w.row).join(""),
                       table.slice(0, table.length - 2).join("\n") + "\n");
    assert.strictEqual(drawings.length, page.walls.length);
    // The critical plane sits at the top of a smooth maximum, where a last
    // bit of the thrust moves it by about the square root of a double's
    // precision; the thrust itself agrees to its last digits.
    const plane = {PLANE: 1e-7, PLANE_X: 1e-7, PLANE_Y: 1e-7};
    compareCsv(Buffer.from(page.csv, "utf8").toString("latin1"), native.csv, plane);
    const message = native.stderr.split("\n").filter((l) => l.length > 0);
    assert.deepStrictEqual(page.error ? ["wedge-check: " + page.error.message] : [], message);
    page.walls.forEach((wall, i) => {
      // Each figure is the table's cell for it.
      const cells = wall.row.trim().split(/ +/).slice(2, 2 + wall.figures.length);
      assert.deepStrictEqual(wall.figures.map((f) => f.text), cells, `wall ${i + 1}`);
      assert.strictEqual(M.wallDrawing(bytes, name, i + 1), drawings[i], `drawing ${i + 1}`);
    });
    assert.strictEqual(M.wallDrawing(bytes, name, page.walls.length + 1), "");
  });
}

// The page's SHA-256, which names a sheet's input, against node's: bytes of
// every length around a block's 64 and its padding's 56, and a file's worth
// fed in pieces that split blocks anywhere, as the worker feeds a file.
function compareSha256(M) {
  check("SHA-256 of the page", () => {
    const crypto = require("crypto");
    const bytes = new Uint8Array(200000);
    for (let i = 0; i < bytes.length; i++) bytes[i] = (i * 7919 + (i >> 8)) & 255;
    const hash = new M.Sha256();
    try {
      for (const length of [0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 128, 1000]) {
        hash.add(bytes.subarray(0, length));
        assert.strictEqual(hash.hex(), crypto.createHash("sha256")
            .update(bytes.subarray(0, length)).digest("hex"), `${length} bytes`);
      }
      for (const piece of [1, 63, 65536]) {
        for (let at = 0; at < bytes.length; at += piece) {
          hash.add(bytes.subarray(at, Math.min(bytes.length, at + piece)));
        }
        assert.strictEqual(hash.hex(), crypto.createHash("sha256").update(bytes).digest("hex"),
                           `in pieces of ${piece}`);
      }
    } finally {
      hash.delete();
    }
  });
}

if (!fs.existsSync(path.join(webDir, "wedge.js"))) {
  console.log(`${webDir}/wedge.js is missing: \`make web\` builds it`);
  process.exit(1);
}
const createWedge = require(path.join(webDir, "wedge.js"));
createWedge().then((M) => {
  for (const [what, fields] of formCases) compareForm(M, what, fields);
  compareSi(M);
  compareLabels(M);
  compareDefaultProblem(M);
  compareExtremeForms(M);
  compareBadFields(M);
  for (const [what, content] of fileCases) compareFile(M, what, content);
  compareStop(M);
  for (const [what, content] of wallCases) compareWalls(M, what, content);
  compareSha256(M);
  console.log(`${cases - failures} of ${cases} cases agree`);
  process.exit(failures === 0 ? 0 : 1);
});
