// The page: hands what is typed or chosen to the WebAssembly core and shows
// its answers. Every figure shown is text the core made; nothing here
// computes a number of the method.
"use strict";

(function () {
  // The names of the seven values and the labels of each system, as the core
  // gives them once it is ready: {names: [...], us: {values: [...], force,
  // moment, ...}, si: {...}}.
  let valueLabels = {names: [], us: {values: []}, si: {values: []}};
  let kNames = [];
  const kRowsPerPage = 50;
  const kErrorsShown = 1000;

  // What each figure of the second opinion is, and which unit label it takes.
  const kFigures = [
    {key: "PAH", what: "wedge's horizontal thrust", unit: "force"},
    {key: "MAX_PAH", what: "the largest Coulomb thrust over planes through the heel", unit: "force"},
    {key: "PAH_SHARE", what: "PAH as a share of MAX_PAH", label: "share", unit: "%"},
    {key: "MOT", what: "wedge's moment about the heel, lever arm YC / 3", unit: "moment"},
    {key: "MAX_MOT", what: "MAX_PAH times ARM", unit: "moment"},
    {key: "ARM", what: "height of the largest thrust's resultant above the heel", unit: "length"},
  ];

  const $ = (id) => document.getElementById(id);
  let reportUrl = null;
  let drawingUrl = null;
  // The form as sent to be solved.
  let solvedForm = null;
  // What the calculation sheet can be of, each as last solved: the form's
  // problem, the wall form's wall and the file chosen.
  const sheetInputs = {form: null, wall: null, file: null};
  let sheetNumber = 0;
  let sheetUrls = [];

  function localClock() {
    const d = new Date();
    return [d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getHours(), d.getMinutes(),
            d.getSeconds()];
  }

  function chosenUnits() {
    return document.querySelector('input[name="units"]:checked').value;
  }

  // Text of a member the core should always give; says so instead of
  // showing a blank or "undefined" when it is missing.
  function given(text) {
    return typeof text === "string" && text !== "" ? text : "(missing from the solver's answer)";
  }

  // The bytes of a text whose characters are all below 256, one byte each,
  // as the core hands the report's bytes.
  function latin1Blob(text, type) {
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
    return new Blob([bytes], {type: type});
  }

  function setStatus(text, kind) {
    const status = $("status");
    status.textContent = text;
    status.className = "status" + (kind ? " " + kind : "");
  }

  // ---- units ----------------------------------------------------------

  // "US units (ft, k/ft3, deg, ksf)": a system and its values' labels.
  function unitWords(units) {
    const labels = [...new Set(valueLabels[units].values)];
    return (units === "si" ? "SI" : "US") + " units (" + labels.join(", ") + ")";
  }

  // The labels beside the fields follow the units chosen; the numbers typed
  // stay as they are. An answer, the file's table and the drawing keep the
  // labels of the units they were made in, and say so once those are no
  // longer the ones chosen.
  function showUnitLabels() {
    const units = chosenUnits();
    kNames.forEach((name, i) => {
      $("u-" + name).textContent = valueLabels[units].values[i];
    });
    showStaleUnits();
  }

  function onUnitsChanged() {
    showUnitLabels();
    const kept = $("units-kept");
    kept.textContent = "The values in the fields are kept as typed: they now read in " +
                       unitWords(chosenUnits()) + ".";
    kept.hidden = false;
  }

  function showStaleUnits() {
    const units = chosenUnits();
    const answer = $("answer-units");
    const answerUnits = $("results").dataset.units;
    answer.hidden = !answerUnits || answerUnits === units;
    answer.textContent = answer.hidden ? "" :
        "This answer is of the values solved in " + unitWords(answerUnits) +
        ". Solve again to solve the values in " + unitWords(units) + ".";
    const file = $("file-units");
    const fileUnits = $("file-results").dataset.units;
    if (!fileUnits) return;
    file.textContent = "Figures in " + (fileUnits === "si" ? "SI" : "US") +
                       " units, as the file was run" +
                       (fileUnits === units ? "." :
                        "; choose the file again to run it in " +
                        (units === "si" ? "SI" : "US") + " units.");
  }

  // ---- one problem ----------------------------------------------------

  function clearFieldErrors() {
    for (const name of kNames.concat(["report-name"])) {
      const input = name === "report-name" ? $("report-name") : $("v-" + name);
      input.removeAttribute("aria-invalid");
      const message = $("e-" + name);
      message.textContent = "";
      message.hidden = true;
    }
  }

  function showFieldError(inputId, messageId, text) {
    $(inputId).setAttribute("aria-invalid", "true");
    const message = $(messageId);
    message.textContent = text;
    message.hidden = false;
  }

  function hideResults() {
    $("results").hidden = true;
    delete $("results").dataset.units;
    for (const name of kNames) $("c-" + name).textContent = $("c-" + name).title = "";
    $("converted-note").hidden = $("default-note").hidden = $("answer-units").hidden = true;
    $("screen").textContent = "";
    $("figures").tBodies[0].replaceChildren();
    $("flags").replaceChildren();
    $("drawing").replaceChildren();
    $("check-table").textContent = "";
    if (reportUrl) URL.revokeObjectURL(reportUrl);
    if (drawingUrl) URL.revokeObjectURL(drawingUrl);
    reportUrl = drawingUrl = null;
    $("report-link").removeAttribute("href");
  }

  // The core runs in a worker: the page's main thread stays free, and the
  // page's security policy (no code made from text at run time, which the
  // bindings' glue may do as it starts) holds for the page itself. A solve
  // is a message there and back; only the answer to the latest is shown.
  let solver = null;
  let solveNumber = 0;
  let solveUnits = "us";

  function solve(event) {
    event.preventDefault();
    if (!solver) return;
    solveNumber += 1;
    solveUnits = chosenUnits();
    solvedForm = {fields: kNames.map((name) => $("v-" + name).value), units: solveUnits,
                  title: $("title").value};
    solver.postMessage({type: "solve", number: solveNumber, fields: solvedForm.fields,
                        units: solveUnits, title: solvedForm.title, clock: localClock()});
  }

  function onSolved(message) {
    if (message.number !== solveNumber) return;
    clearFieldErrors();
    const reportName = $("report-name").value.trim();
    let answer;
    try {
      answer = JSON.parse(message.answer);
    } catch (e) {
      hideResults();
      setStatus("The solver failed on this problem: " + given(message.reason), "error");
      return;
    }
    const errors = answer.field_errors || [];
    if (errors.length > 0 || reportName === "") {
      hideResults();
      for (const error of errors) {
        const name = kNames[error.index] || error.name;
        showFieldError("v-" + name, "e-" + name, name + ": " + given(error.message));
      }
      if (reportName === "") {
        showFieldError("report-name", "e-report-name", "Type a name for the report file.");
      }
      const first = document.querySelector('[aria-invalid="true"]');
      if (first) first.focus();
      setStatus("Nothing was solved: mend the value" + (errors.length === 1 ? "" : "s") +
                " marked below.", "error");
      return;
    }
    showAnswer(answer, reportName);
    setStatus("Solved.", "");
  }

  function showAnswer(answer, reportName) {
    hideResults();
    offerSheet("form", solvedForm);
    // The values solved beside the fields, in the program's units, where
    // they are not the ones typed.
    const byDefault = answer.default_problem === true;
    const si = solveUnits === "si" && !byDefault;
    const values = answer.values || [];
    const shownValues = answer.values_shown || [];
    kNames.forEach((name, i) => {
      const unit = " " + valueLabels.us.values[i];
      const output = $("c-" + name);
      output.textContent = si || byDefault ? "= " + given(shownValues[i]) + unit : "";
      output.title = si || byDefault ? "solved as " + given(values[i]) + unit : "";
    });
    $("converted-note").hidden = !si;
    $("default-note").hidden = !byDefault;
    $("results").dataset.units = solveUnits;
    showStaleUnits();

    $("screen").textContent = given(answer.screen);

    reportUrl = URL.createObjectURL(latin1Blob(answer.report || "", "application/octet-stream"));
    const link = $("report-link");
    link.href = reportUrl;
    link.download = reportName;
    link.textContent = "Download the report " + reportName;

    showOpinion(answer.check || {});
    showDrawing(answer.svg);
    $("results").hidden = false;
    showScrollCues();
  }

  // Says in which units the second opinion and the drawing are, from the
  // labels the core gave them.
  function showUnitNotes(check) {
    const l = check.unit_labels || {};
    const system = check.units === "si" ? "SI" : "US";
    $("opinion-units").textContent =
        "In " + system + " units: PAH and MAX_PAH in " +
        given(l.force) + ", MOT and MAX_MOT in " + given(l.moment) + ", ARM in " +
        given(l.length) + ".";
    $("drawing-units").textContent =
        "Labelled in " + system + " units: lengths in " + given(l.length) + ", thrusts in " +
        given(l.force) + ", pressures in " + given(l.pressure) + ".";
  }

  // A block wider than its place scrolls sideways; its cue says so only
  // while it does.
  function showScrollCues() {
    for (const el of document.querySelectorAll("[data-cue]")) {
      const cue = $(el.dataset.cue);
      cue.hidden = el.offsetParent === null || el.scrollWidth <= el.clientWidth + 1;
    }
  }

  // Why a figure the core gives as "-" does not exist for this problem.
  function missingWhy(key, check) {
    const flags = (check.flags || []).map((f) => f.name);
    if ((key === "PAH" || key === "MOT" || key === "PAH_SHARE") &&
        flags.includes("no-convergence")) {
      return "wedge's search gave no PAH";
    }
    if (check.no_check) return "nothing to check against: " + check.no_check;
    if (key === "ARM" || key === "MAX_MOT") return "the largest thrust has no resultant height";
    return "it does not exist for these values";
  }

  // One row of the figures' table: the figure's name with what it is, its
  // text as the core gave it ("none" where it does not exist, and why), and
  // its unit.
  function figureRow(body, f, check) {
    const row = body.insertRow();
    const name = document.createElement("th");
    name.scope = "row";
    name.textContent = f.label || f.key;
    const what = document.createElement("span");
    what.className = "meaning";
    name.appendChild(what);
    row.appendChild(name);
    const value = row.insertCell();
    const unit = row.insertCell();
    value.className = "figure";
    unit.className = "unit";
    const text = (check.figures || {})[f.key];
    if (text === "-") {
      value.textContent = "none";
      value.classList.add("none");
      what.textContent = f.what + " (none: " + missingWhy(f.key, check) + ")";
    } else {
      value.textContent = given(text);
      what.textContent = f.what;
    }
    unit.textContent = f.unit === "%" ? "%" : given((check.unit_labels || {})[f.unit]);
  }

  function showFigures(check) {
    const body = $("figures").tBodies[0];
    for (const f of kFigures) figureRow(body, f, check);
  }

  // A flag that fired: its name, what it means and, where `withAction`,
  // what to do.
  function flagItem(flag, withAction) {
    const item = document.createElement("li");
    const name = document.createElement("strong");
    name.className = "flag-name";
    name.textContent = given(flag.name);
    const meaning = document.createElement("p");
    meaning.className = "meaning";
    meaning.textContent = given(flag.meaning);
    item.append(name, meaning);
    if (withAction) {
      const action = document.createElement("p");
      action.className = "action";
      action.textContent = "What to do: " + given(flag.action);
      item.append(action);
    }
    return item;
  }

  // The reason of no-check in `noCheck`, and in `list` every flag that fired
  // or the line `noFlag` where none did.
  function showFlagList(noCheck, list, reason, flags, noFlag, withAction) {
    noCheck.hidden = !reason;
    noCheck.textContent = reason ? "no-check: " + reason : "";
    if ((flags || []).length === 0) {
      const item = document.createElement("li");
      item.className = "no-flag";
      item.textContent = noFlag;
      list.appendChild(item);
    }
    for (const flag of flags || []) list.appendChild(flagItem(flag, withAction));
  }

  // The reason of no-check, and every flag that fired or a line that none did.
  function showFlags(check) {
    showFlagList($("no-check"), $("flags"), check.no_check, check.flags,
                 "No flag: wedge's PAH and MOT agree with the largest thrust " +
                 "within the tolerance.", true);
  }

  // The problem as wedge-check's table shows it: the heading's two lines and
  // the row, one line each.
  function showCheckTable(check) {
    $("check-table").textContent =
        given(check.heading).replace(/\n+$/, "") + "\n" + given(check.row).replace(/\n+$/, "");
  }

  function showOpinion(check) {
    showUnitNotes(check);
    showFigures(check);
    showFlags(check);
    showCheckTable(check);
  }

  // The drawing goes in as an image of its own document, so nothing in its
  // text (the title typed) is ever parsed as the page's markup.
  function showDrawing(svg) {
    const figure = $("drawing");
    if (typeof svg !== "string" || svg === "") {
      figure.textContent = "No drawing came with this answer.";
      return;
    }
    drawingUrl = URL.createObjectURL(new Blob([svg], {type: "image/svg+xml"}));
    const img = document.createElement("img");
    img.addEventListener("load", showScrollCues);
    img.src = drawingUrl;
    img.alt = "Drawing of the wall, the ground, wedge's converged plane and the plane of " +
              "the largest thrust, as wedge-check draws it";
    const caption = document.createElement("figcaption");
    const full = document.createElement("a");
    full.href = drawingUrl;
    full.target = "_blank";
    full.rel = "noopener";
    full.textContent = "Open the drawing on its own";
    caption.appendChild(full);
    figure.append(img, caption);
  }

  // ---- a wall as drawn ---------------------------------------------------

  // The rows a user adds and removes: each row's values by their keys in
  // the wall file, with the value a new row starts with.
  const kWallRows = {
    ground: {label: "ground point", keys: [["x", "x from C", "length"], ["y", "y from C", "length"]],
             start: ["", ""]},
    strip: {label: "strip load", keys: [["from", "from", "length"], ["to", "to", "length"],
                                        ["pressure", "pressure", "pressure"]],
            start: ["", "inf", ""]},
    line: {label: "line load", keys: [["at", "at", "length"], ["load", "load", "force"]],
           start: ["", ""]},
  };
  const kWallUnits = {
    US: {length: "ft", pressure: "ksf", force: "k/ft"},
    SI: {length: "m", pressure: "kPa", force: "kN/m"},
  };

  // What each figure of a wall is.
  const kWallFigures = {
    MAX_P: "the largest active thrust over planes through the heel, along the wall friction",
    MAX_PAH: "its horizontal part",
    MAX_PAV: "its vertical part, downward on the wall",
    PLANE: "the critical plane, from the horizontal",
    PLANE_X: "where the critical plane meets the ground: x from C",
    PLANE_Y: "where the critical plane meets the ground: y from C",
    ARM: "height of the thrust's resultant above the heel",
    MAX_MOT: "MAX_PAH times ARM",
    WATER_PAH: "the water's horizontal force on the back",
    WATER_ARM: "its height above the heel",
    TOTAL_PAH: "MAX_PAH and the water's force",
    TOTAL_MOT: "MAX_MOT and the water's moment",
    CLOSED_PAH: "the closed form's horizontal thrust for the same wall",
  };

  let wallFileUrl = null;
  let wallDrawingUrl = null;
  let wallNumber = 0;
  let wallSent = null;  // the text, name and field of each line of the latest wall sent

  function wallUnits() {
    return document.querySelector('input[name="wall-units"]:checked').value;
  }

  function showWallUnitLabels() {
    const units = wallUnits().toLowerCase();
    for (const el of $("wall-form").querySelectorAll("[data-us]")) {
      el.textContent = el.dataset[units];
    }
  }

  function addWallRow(kind, values) {
    const rowKind = kWallRows[kind];
    const rows = $("w-" + kind).querySelector(".rows");
    const row = document.createElement("div");
    row.className = "wall-row";
    const units = kWallUnits[wallUnits()];
    rowKind.keys.forEach(([key, words, unit], i) => {
      const label = document.createElement("label");
      label.className = "row-value";
      label.append(words + " ");
      const input = document.createElement("input");
      input.type = "text";
      input.autocomplete = "off";
      input.spellcheck = false;
      input.dataset.key = key;
      input.value = values ? values[i] : rowKind.start[i];
      const unitText = document.createElement("span");
      unitText.className = "unit";
      unitText.dataset.us = kWallUnits.US[unit];
      unitText.dataset.si = kWallUnits.SI[unit];
      unitText.textContent = units[unit];
      label.append(input, " ", unitText);
      row.appendChild(label);
    });
    const remove = document.createElement("button");
    remove.type = "button";
    remove.className = "remove-row";
    remove.textContent = "Remove";
    remove.addEventListener("click", () => {
      row.remove();
      numberWallRows(kind);
    });
    const error = document.createElement("p");
    error.className = "field-error";
    error.hidden = true;
    row.append(remove, error);
    rows.appendChild(row);
    numberWallRows(kind);
    return row;
  }

  function numberWallRows(kind) {
    const rows = $("w-" + kind).querySelectorAll(".wall-row");
    rows.forEach((row, i) => {
      row.querySelector(".remove-row").setAttribute(
          "aria-label", "Remove " + kWallRows[kind].label + " " + (i + 1));
    });
  }

  // A text as a TOML basic string: JSON's escapes are TOML's, but for DEL.
  function tomlString(text) {
    return JSON.stringify(text).replace(/\x7f/g, "\\u007F");
  }

  // The wall file the form describes, composed of the texts as typed: the
  // reader's errors are then the file's, and each line of the file knows
  // the field it came from.
  function composeWall() {
    const lines = [];
    const places = [];
    const add = (line, place) => {
      lines.push(line);
      places.push(place || null);
    };
    const value = (id) => $(id).value.trim();
    const field = (id) => $(id).closest("[data-key]");
    add("# A wall typed in wedge's page.");
    add("units = " + tomlString(wallUnits()));
    add("");
    add("[[wall]]");
    add("title = " + tomlString($("w-title").value), field("w-title"));
    for (const key of ["height", "batter"]) add(key + " = " + value("w-" + key), field("w-" + key));
    const friction = value("w-wall_friction");
    add("wall_friction = " + (friction === "slope" ? '"slope"' : friction),
        field("w-wall_friction"));
    add("[wall.soil]");
    add("unit_weight = " + value("w-unit_weight"), field("w-unit_weight"));
    if (value("w-saturated_unit_weight") !== "") {
      add("saturated_unit_weight = " + value("w-saturated_unit_weight"),
          field("w-saturated_unit_weight"));
    }
    add("friction_angle = " + value("w-friction_angle"), field("w-friction_angle"));
    const ground = $("w-ground").querySelectorAll(".wall-row");
    if (ground.length > 0) {
      add("[wall.ground]", $("w-ground"));
      add("points = [", $("w-ground"));
      for (const row of ground) {
        const [x, y] = [...row.querySelectorAll("input")].map((i) => i.value.trim());
        add("  [" + x + ", " + y + "],", row);
      }
      add("]", $("w-ground"));
    }
    for (const kind of ["strip", "line"]) {
      for (const row of $("w-" + kind).querySelectorAll(".wall-row")) {
        add("[[wall." + kind + "]]", row);
        for (const input of row.querySelectorAll("input")) {
          add(input.dataset.key + " = " + input.value.trim(), row);
        }
      }
    }
    if ($("w-water").checked) {
      add("[wall.water]", $("w-water-part"));
      add("depth = " + value("w-water_depth"), field("w-water_depth"));
      if (value("w-water_unit_weight") !== "") {
        add("unit_weight = " + value("w-water_unit_weight"), field("w-water_unit_weight"));
      }
    }
    if ($("w-seismic").checked) {
      add("[wall.seismic]", $("w-seismic-part"));
      add("kh = " + value("w-kh"), field("w-kh"));
      add("kv = " + value("w-kv"), field("w-kv"));
      add("load_inertia = " + ($("w-load_inertia").checked ? "true" : "false"),
          field("w-load_inertia"));
    }
    return {text: lines.join("\n") + "\n", places: places};
  }

  function clearWallErrors() {
    for (const el of $("wall-form").querySelectorAll(".field-error")) {
      el.textContent = "";
      el.hidden = true;
    }
    for (const el of $("wall-form").querySelectorAll('[aria-invalid="true"]')) {
      el.removeAttribute("aria-invalid");
    }
  }

  function hideWallResults() {
    $("wall-results").hidden = true;
    $("wall-figures").tBodies[0].replaceChildren();
    $("wall-flags").replaceChildren();
    $("wall-drawing").replaceChildren();
    $("wall-check-table").textContent = "";
    if (wallFileUrl) URL.revokeObjectURL(wallFileUrl);
    if (wallDrawingUrl) URL.revokeObjectURL(wallDrawingUrl);
    wallFileUrl = wallDrawingUrl = null;
  }

  function solveWall(event) {
    event.preventDefault();
    if (!solver) return;
    wallNumber += 1;
    const name = $("w-file-name").value.trim();
    wallSent = Object.assign(composeWall(), {name: name, units: wallUnits().toLowerCase()});
    solver.postMessage({type: "walls", number: wallNumber, text: wallSent.text,
                        name: name === "" ? "wall.toml" : name});
  }

  // The reader's error at the field its line came from: the place, the key
  // and the reason, as wedge-check gives them.
  function showWallError(error) {
    const place = wallSent.places[error.line - 1];
    const where = place || $("wall-form");
    const message = (place && place.querySelector(":scope > .field-error")) || $("w-file-error");
    for (const input of place ? place.querySelectorAll("input") : []) {
      input.setAttribute("aria-invalid", "true");
    }
    message.textContent = (error.key ? error.key + ": " : "") + given(error.reason) +
                          " (line " + error.line + ", column " + error.column +
                          " of the wall file)";
    message.hidden = false;
    const first = where.querySelector("input") || $("wall-solve");
    first.focus();
  }

  function onWallSolved(message) {
    if (message.number !== wallNumber) return;
    clearWallErrors();
    hideWallResults();
    let answer;
    try {
      answer = JSON.parse(message.answer);
    } catch (e) {
      setStatus("The solver failed on this wall: " + given(message.reason), "error");
      return;
    }
    const name = wallSent.name;
    if (answer.error || name === "") {
      if (answer.error) showWallError(answer.error);
      if (name === "") {
        $("w-file-name").setAttribute("aria-invalid", "true");
        $("e-w-file-name").textContent = "Type a name for the wall file.";
        $("e-w-file-name").hidden = false;
        if (!answer.error) $("w-file-name").focus();
      }
      setStatus("Nothing was solved: mend the value marked in the wall's form.", "error");
      return;
    }
    const wall = (answer.walls || [])[0] || {};
    showWallFigures(wall, answer);
    wallFileUrl = URL.createObjectURL(new Blob([wallSent.text], {type: "application/toml"}));
    const link = $("wall-file-link");
    link.href = wallFileUrl;
    link.download = name;
    link.textContent = "Download the wall file " + name;
    wallDrawingUrl = showSvg($("wall-drawing"), message.svg,
                             "Drawing of the wall, its ground, loads, water, the critical plane " +
                             "and its thrust, as wedge-check draws it");
    $("wall-results").hidden = false;
    offerSheet("wall", {text: wallSent.text, name: name, units: wallSent.units});
    showScrollCues();
    setStatus("Solved the wall.", "");
  }

  function showWallFigures(wall, answer) {
    const body = $("wall-figures").tBodies[0];
    for (const f of wall.figures || []) {
      const row = body.insertRow();
      const name = document.createElement("th");
      name.scope = "row";
      name.textContent = f.name;
      const what = document.createElement("span");
      what.className = "meaning";
      let words = kWallFigures[f.name] || "";
      if (f.name === "CLOSED_PAH" && wall.closed_form) words += " (" + wall.closed_form + ")";
      name.appendChild(what);
      row.appendChild(name);
      const value = row.insertCell();
      const unit = row.insertCell();
      value.className = "figure";
      unit.className = "unit";
      if (f.text === "-") {
        value.textContent = "none";
        value.classList.add("none");
        words += wall.no_check ? "" :
                 f.name === "CLOSED_PAH" ? " (none: no closed form holds for this wall)" :
                 f.name === "WATER_ARM" ? " (none: no water presses on the back)" :
                 " (none: no plane needs holding)";
      } else {
        value.textContent = given(f.text);
      }
      what.textContent = words;
      unit.textContent = f.unit;
    }
    showFlagList($("wall-no-check"), $("wall-flags"), wall.no_check, wall.flags,
                 "No flag.", false);
    $("wall-check-table").textContent =
        given(answer.heading).replace(/\n+$/, "") + "\n" + given(wall.row).replace(/\n+$/, "");
  }

  // An SVG as an image of its own document in `figure`; returns its URL.
  function showSvg(figure, svg, alt) {
    figure.replaceChildren();
    if (typeof svg !== "string" || svg === "") {
      figure.textContent = "No drawing came with this answer.";
      return null;
    }
    const url = URL.createObjectURL(new Blob([svg], {type: "image/svg+xml"}));
    const img = document.createElement("img");
    img.addEventListener("load", showScrollCues);
    img.src = url;
    img.alt = alt;
    const caption = document.createElement("figcaption");
    const full = document.createElement("a");
    full.href = url;
    full.target = "_blank";
    full.rel = "noopener";
    full.textContent = "Open the drawing on its own";
    caption.appendChild(full);
    figure.append(img, caption);
    return url;
  }

  // A wall file's first wall into the form: its values as the core reads
  // them, each as the shortest text of its number.
  function openWallFile() {
    const file = $("w-open").files[0];
    if (!file || !solver) return;
    wallNumber += 1;
    solver.postMessage({type: "wall-open", number: wallNumber, file: file});
  }

  function onWallOpened(message) {
    if (message.number !== wallNumber) return;
    const note = $("w-open-error");
    let fields;
    try {
      fields = JSON.parse(message.answer);
    } catch (e) {
      fields = {error: {reason: given(message.reason)}};
    }
    if (fields.error) {
      const e = fields.error;
      note.textContent = "The wall file does not open in the form: " +
          (e.key ? e.key + ": " : "") + given(e.reason) +
          (e.line ? " (line " + e.line + ", column " + e.column + ")" : "") + ".";
      note.hidden = false;
      return;
    }
    note.hidden = true;
    clearWallErrors();
    hideWallResults();
    document.querySelector('input[name="wall-units"][value="' + fields.units + '"]').checked = true;
    for (const key of ["height", "batter", "wall_friction", "unit_weight",
                       "saturated_unit_weight", "friction_angle"]) {
      $("w-" + key).value = fields[key];
    }
    $("w-title").value = fields.title;
    $("w-file-name").value = message.name;
    for (const kind of Object.keys(kWallRows)) {
      $("w-" + kind).querySelector(".rows").replaceChildren();
      for (const values of fields[kind]) addWallRow(kind, values);
    }
    $("w-water").checked = fields.water !== null;
    $("w-water_depth").value = fields.water ? fields.water.depth : "";
    $("w-water_unit_weight").value = fields.water ? fields.water.unit_weight : "";
    $("w-seismic").checked = fields.seismic !== null;
    $("w-kh").value = fields.seismic ? fields.seismic.kh : "";
    $("w-kv").value = fields.seismic ? fields.seismic.kv : "";
    $("w-load_inertia").checked = fields.seismic ? fields.seismic.load_inertia : true;
    showWallUnitLabels();
    setStatus("Opened the wall file " + message.name + " in the form: Solve to solve it.", "");
  }

  function startWallForm() {
    $("w-open").addEventListener("change", openWallFile);
    $("wall-form").addEventListener("submit", solveWall);
    for (const radio of document.querySelectorAll('input[name="wall-units"]')) {
      radio.addEventListener("change", showWallUnitLabels);
    }
    for (const button of $("wall-form").querySelectorAll(".add-row")) {
      button.addEventListener("click", () => {
        addWallRow(button.dataset.rows).querySelector("input").focus();
      });
    }
    addWallRow("ground", ["3.75", "0.9375"]);
    addWallRow("strip", ["3.75", "inf", "1.5"]);
    showWallUnitLabels();
  }

  // ---- a file of problems ----------------------------------------------

  const fileRun = {
    worker: null,
    rows: [],
    flagged: [],
    errors: 0,
    page: 0,
    reportUrl: null,
    csvUrl: null,
    kind: "problems",  // or "walls", for a wall file
    file: null,
    drawingUrl: null,
    drawing: 0,  // the number of the latest drawing asked for
    reportNote: "",  // the downloads' note of a fixed-column run
  };

  const kSheetOptions = {form: "the problem of the form", wall: "the wall of the wall form",
                        file: "the file chosen"};

  // Offers the sheet of `input`, just solved, and chooses it.
  function offerSheet(which, input) {
    sheetInputs[which] = input;
    if (which === "file") $("file-sheet-link").hidden = false;
    const option = $("sheet-source").querySelector('option[value="' + which + '"]');
    option.disabled = false;
    option.textContent = kSheetOptions[which] + (input.name ? ": " + input.name : "");
    const none = $("sheet-source").querySelector('option[value=""]');
    if (none) none.remove();
    $("sheet-source").disabled = false;
    $("sheet-source").value = which;
    if (which === "file" && input.kind === "problems") {
      $("sheet-first").value = "1";
      $("sheet-last").value = String(Math.max(1, Math.min(input.count, 50)));
    }
    onSheetSource();
  }

  // A new run of a file: the sheet of the file before it is no longer
  // offered.
  function withdrawFileSheet() {
    sheetInputs.file = null;
    $("file-sheet-link").hidden = true;
    const option = $("sheet-source").querySelector('option[value="file"]');
    option.disabled = true;
    option.textContent = kSheetOptions.file;
    if ($("sheet-source").value === "file") {
      const other = ["wall", "form"].find((which) => sheetInputs[which]);
      if (other) {
        $("sheet-source").value = other;
        onSheetSource();
      } else {
        clearSheet();
        $("sheet-make").disabled = true;
        $("sheet-range").hidden = true;
        $("sheet-status").textContent = "";
        $("sheet-of").textContent = "The file is running: its sheet is offered once it is done.";
      }
    }
  }

  // What the sheet chosen is of, in words.
  function sheetOf(which, input) {
    if (which === "form") {
      return "The problem solved in the form" + (input.title ? ", " + input.title : "") +
             ": the pages wedge-check --sheet writes for its values given by --values.";
    }
    if (which === "wall") {
      return "The wall solved in the wall form: the pages wedge-check --sheet writes for the " +
             "wall file " + input.name + " that the form downloads.";
    }
    if (input.kind === "walls") {
      return "Every wall of the file " + input.name + ": the pages wedge-check --sheet writes " +
             "for that file.";
    }
    const read = input.stopped ? ", whose run was stopped after " + problems(input.count)
                               : ", which holds " + problems(input.count);
    return "Problems of the file " + input.name + read + ": the pages wedge-check --sheet " +
           "writes for that file, of the problems chosen.";
  }

  function onSheetSource() {
    clearSheet();
    $("sheet-status").textContent = "";
    const which = $("sheet-source").value;
    const input = sheetInputs[which];
    $("sheet-make").disabled = !input;
    $("sheet-range").hidden = !(input && which === "file" && input.kind === "problems");
    if (input) $("sheet-of").textContent = sheetOf(which, input);
  }

  // Asks the core for the calculation sheet of the input chosen.
  function makeSheet() {
    const which = $("sheet-source").value;
    const input = sheetInputs[which];
    if (!solver || !input) return;
    const request = {type: "sheet", number: sheetNumber + 1, clock: localClock(),
                     paper: $("sheet-paper").value,
                     header: {project: $("sheet-project").value, job: $("sheet-job").value,
                              by: $("sheet-by").value,
                              checked_by: $("sheet-checked-by").value,
                              revision: $("sheet-revision").value}};
    if (which === "form") {
      Object.assign(request, {of: "form", fields: input.fields, units: input.units,
                              title: input.title});
    } else if (which === "wall") {
      // The run's units, which the cover names, are the wall's, as
      // wedge-check --units gives them.
      Object.assign(request, {of: "wall", text: input.text, name: input.name,
                              units: input.units});
    } else {
      Object.assign(request, {of: input.kind, file: input.file, units: input.units,
                              sha256: input.sha256 || ""});
      if (input.kind === "problems") {
        const first = $("sheet-first").value.trim();
        const last = $("sheet-last").value.trim();
        if (!/^[0-9]{1,15}$/.test(first) || !/^[0-9]{1,15}$/.test(last)) {
          $("sheet-status").textContent = "The sheet was not made: the problems are " +
              "numbered by whole numbers, from 1.";
          return;
        }
        Object.assign(request, {first: Number(first), last: Number(last)});
      }
    }
    sheetNumber += 1;
    $("sheet-status").textContent = "Making the sheet\u2026";
    solver.postMessage(request);
  }

  function clearSheet() {
    for (const url of sheetUrls) URL.revokeObjectURL(url);
    sheetUrls = [];
    $("sheet-pages").textContent = "";
    $("sheet-pages").hidden = true;
    $("sheet-downloads").textContent = "";
    $("sheet-downloads").hidden = true;
    $("sheet-print").hidden = true;
    delete document.body.dataset.sheet;
  }

  // Shows the sheet's pages, each as the SVG the core wrote: for print, and
  // each for download as it is.
  function onSheet(message) {
    if (message.number !== sheetNumber) return;
    clearSheet();
    let answer;
    try {
      answer = JSON.parse(message.answer);
    } catch (e) {
      $("sheet-status").textContent = "The sheet could not be made: " + given(message.reason);
      return;
    }
    if (answer.error) {
      $("sheet-status").textContent = "The sheet was not made: " + given(answer.error);
      return;
    }
    const pages = answer.pages || [];
    $("sheet-pages").dataset.paper = $("sheet-paper").value === "a4" ? "a4" : "letter";
    pages.forEach((svg, i) => {
      const page = document.createElement("div");
      page.className = "sheet-page";
      page.innerHTML = svg.replace(/^<\?xml[^>]*>\s*/, "");
      $("sheet-pages").appendChild(page);
      const url = URL.createObjectURL(new Blob([svg], {type: "image/svg+xml"}));
      sheetUrls.push(url);
      const item = document.createElement("li");
      const link = document.createElement("a");
      link.href = url;
      link.download = "sheet-" + (i + 1) + ".svg";
      link.textContent = "Page " + (i + 1) + " as SVG";
      item.appendChild(link);
      $("sheet-downloads").appendChild(item);
    });
    $("sheet-pages").hidden = false;
    $("sheet-downloads").hidden = false;
    $("sheet-print").hidden = false;
    document.body.dataset.sheet = "shown";
    $("sheet-status").textContent = (answer.note ? given(answer.note) + ". " : "") +
        pages.length + " pages, shown below the page; printing the page now prints them.";
  }

  function revokeFileUrls() {
    if (fileRun.reportUrl) URL.revokeObjectURL(fileRun.reportUrl);
    if (fileRun.csvUrl) URL.revokeObjectURL(fileRun.csvUrl);
    fileRun.reportUrl = fileRun.csvUrl = null;
  }

  function startFile() {
    const file = $("file-input").files[0];
    if (!file) return;
    performance.clearMarks("wedge-file-start");
    performance.mark("wedge-file-start");
    if (fileRun.worker) fileRun.worker.terminate();
    revokeFileUrls();
    withdrawFileSheet();
    const units = chosenUnits();
    fileRun.rows = [];
    fileRun.flagged = [];
    fileRun.errors = 0;
    fileRun.page = 0;
    fileRun.kind = "problems";
    fileRun.file = file;
    fileRun.drawing += 1;
    $("file-report-units").textContent = fileRun.reportNote;
    $("file-errors").querySelector("h3").textContent = fileRun.errorsHeading;
    $("file-errors").querySelector(".hint").textContent = fileRun.errorsHint;
    $("file-table").hidden = false;
    $("wall-table").hidden = true;
    $("wall-file-drawing-part").hidden = true;
    $("wall-file-drawing").replaceChildren();
    if (fileRun.drawingUrl) URL.revokeObjectURL(fileRun.drawingUrl);
    fileRun.drawingUrl = null;
    $("file-results").dataset.state = "running";
    $("file-results").dataset.units = units;
    for (const el of $("file-table").querySelectorAll("[data-unit]")) {
      el.textContent = valueLabels[units][el.dataset.unit];
    }
    $("file-error-list").replaceChildren();
    $("file-errors").hidden = true;
    $("file-stopped").hidden = true;
    $("file-downloads").hidden = true;
    $("file-too-large").hidden = true;
    $("file-summary").textContent = "";
    $("file-bar").value = 0;
    $("file-progress-text").textContent = "Reading " + file.name + "\u2026";
    $("file-progress").hidden = false;
    $("file-results").hidden = false;
    $("file-stop").hidden = false;
    $("file-stop").disabled = false;
    showStaleUnits();
    renderTable();

    // A worker that a newer run replaced may still have a message or an
    // error on its way: only the current run's worker counts.
    const worker = new Worker("worker.js");
    fileRun.worker = worker;
    worker.onmessage = (event) => {
      if (fileRun.worker === worker) onWorkerMessage(event.data);
    };
    worker.onerror = (event) => {
      if (fileRun.worker !== worker) return;
      finishFile("The run failed: " + (event.message || "the worker stopped"), true);
    };
    const outputs = "run-" + Date.now() + "-" + Math.random().toString(36).slice(2);
    const message = {type: "file", file: file, units: units, clock: localClock(),
                     outputs: outputs};
    holdOutputs(outputs).then(() => worker.postMessage(message));
  }

  // The files of a run's outputs stay while this page holds the lock of
  // their name, till its next run or till it is closed: a run in another tab
  // leaves them be.
  function holdOutputs(name) {
    if (fileRun.releaseOutputs) fileRun.releaseOutputs();
    fileRun.releaseOutputs = null;
    if (!navigator.locks) return Promise.resolve();
    return new Promise((held) => {
      navigator.locks.request(name, () => new Promise((release) => {
        fileRun.releaseOutputs = release;
        held();
      }));
    });
  }

  function onWorkerMessage(message) {
    const ended = message.type === "done" || message.type === "stopped";
    if (message.type === "progress" || ended) {
      addRows(message.rows || [], message.flagged || []);
      addErrors(message.errors || []);
      if (message.reportStopped) {
        // wedge's own line as it writes it, and what it means in words.
        $("file-stopped-why").textContent = given(message.reportStoppedWhy) +
            " wedge's own error line:";
        $("file-stopped-line").textContent = message.reportStopped;
        $("file-stopped").hidden = false;
      }
      $("file-bar").max = message.total;
      $("file-bar").value = message.loaded;
      $("file-progress-text").textContent = fileRun.rows.length + " problems solved so far";
      renderTable();
    }
    if (ended) {
      offerDownloads(message);
      if (message.problems > 0) {
        offerSheet("file", {kind: "problems", file: fileRun.file, name: fileRun.file.name,
                            count: message.problems, units: $("file-results").dataset.units,
                            sha256: message.sha256 || "", stopped: message.type !== "done"});
      }
      if (message.type === "done") {
        finishFile(summary(), false);
      } else {
        finishFile("Stopped after " + problems(fileRun.rows.length) + ", as you asked: " +
                   otherCounts() + " The report and the CSV below hold those problems only.",
                   true, "stopped");
      }
    } else if (message.type === "walls") {
      showWallFile(message);
    } else if (message.type === "failed") {
      finishFile("The run failed: " + given(message.reason), true);
    }
  }

  // A wall file, read whole and checked as wedge-check checks it: its walls'
  // rows, the reader's error where it stopped, the CSV, and the drawing of
  // the wall chosen.
  function showWallFile(message) {
    let answer;
    try {
      answer = JSON.parse(message.answer);
    } catch (e) {
      finishFile("The run failed: the solver's answer does not read.", true);
      return;
    }
    fileRun.kind = "walls";
    const walls = answer.walls || [];
    const flagged = showWallRows(walls, answer.unit_labels || {});
    showWallFileError(answer.error);
    offerWallCsv(message, answer.units);
    offerWallChoice(walls);
    if (walls.length > 0) {
      offerSheet("file", {kind: "walls", file: fileRun.file, name: fileRun.file.name,
                          units: $("file-results").dataset.units});
    }
    const count = walls.length + (walls.length === 1 ? " wall" : " walls");
    finishFile(count + " checked, " + flagged + " flagged" +
               (answer.error ? "; the file does not read past line " + answer.error.line + "." : "."),
               Boolean(answer.error));
  }

  // Shows the walls' table in place of the problems', with its unit labels,
  // and returns how many walls are flagged.
  function showWallRows(walls, labels) {
    $("file-table").hidden = true;
    $("wall-table").hidden = false;
    for (const el of $("wall-table").querySelectorAll("[data-wall]")) {
      el.textContent = given(labels[el.dataset.wall]);
    }
    const rows = walls.map((wall) => JSON.stringify(
        [String(wall.number), wall.title || ""]
            .concat((wall.figures || []).map((f) => f.text))
            .concat([wall.closed_form || "-", (wall.flags || []).map((f) => f.name).join(";"),
                     wall.no_check || ""])));
    const flagged = [];
    walls.forEach((wall, i) => {
      if ((wall.flags || []).length > 0) flagged.push(i);
    });
    addRows(rows, flagged);
    return flagged.length;
  }

  // The wall file's reading error, if any, in the errors' part, which says
  // what a wall file's error means for the walls before it.
  function showWallFileError(error) {
    $("file-errors").querySelector("h3").textContent = "Where the wall file does not read";
    $("file-errors").querySelector(".hint").textContent =
        "The file is read no further; the walls before keep their results.";
    if (error) {
      addErrors([{line: error.line, column: error.column,
                  reason: (error.key ? error.key + ": " : "") + given(error.reason),
                  message: error.message}]);
    }
  }

  // The CSV to download (a wall file has no report of wedge's), and what
  // units the table and the CSV are in.
  function offerWallCsv(message, units) {
    $("file-report-link").hidden = true;
    const csv = $("file-csv-link");
    fileRun.csvUrl = URL.createObjectURL(message.csv);
    csv.href = fileRun.csvUrl;
    csv.download = message.csvName;
    csv.textContent = "Download the CSV " + message.csvName;
    csv.hidden = false;
    $("file-downloads").hidden = false;
    $("file-report-units").textContent =
        "The table and the CSV are wedge-check's for a wall file, in the units it names (" +
        (units === "si" ? "SI" : "US") + "): wedge itself reads no wall file.";
  }

  // The choice of the wall to draw, and the drawing of the first.
  function offerWallChoice(walls) {
    const choice = $("wall-choice");
    choice.replaceChildren();
    for (const wall of walls) {
      const option = document.createElement("option");
      option.value = String(wall.number);
      option.textContent = wall.number + (wall.title ? ": " + wall.title : "");
      choice.appendChild(option);
    }
    $("wall-file-drawing-part").hidden = walls.length === 0;
    if (walls.length > 0) drawFileWall();
  }

  function drawFileWall() {
    if (!solver || !fileRun.file) return;
    fileRun.drawing += 1;
    solver.postMessage({type: "wall-drawing", file: fileRun.file, drawing: fileRun.drawing,
                        number: Number($("wall-choice").value)});
  }

  function onFileWallDrawn(message) {
    if (fileRun.kind !== "walls" || message.drawing !== fileRun.drawing) return;
    if (fileRun.drawingUrl) URL.revokeObjectURL(fileRun.drawingUrl);
    fileRun.drawingUrl = showSvg($("wall-file-drawing"), message.svg,
                                 "Drawing of wall " + message.number + " of the file, as " +
                                 "wedge-check draws it");
  }

  // A link only for an output the browser kept whole; for one it did not,
  // a word on why there is none and what to do instead.
  function offerDownloads(message) {
    const report = $("file-report-link");
    const csv = $("file-csv-link");
    if (message.report) {
      fileRun.reportUrl = URL.createObjectURL(message.report);
      report.href = fileRun.reportUrl;
      report.download = message.reportName;
      report.textContent = "Download the report " + message.reportName;
    }
    report.hidden = !message.report || message.reportName === "";
    if (message.csv) {
      fileRun.csvUrl = URL.createObjectURL(message.csv);
      csv.href = fileRun.csvUrl;
      csv.download = message.csvName;
      csv.textContent = "Download the CSV " + message.csvName;
    }
    csv.hidden = !message.csv;
    $("file-downloads").hidden = report.hidden && csv.hidden;

    const lost = [];
    if (!message.report && message.reportName !== "") {
      lost.push(["report " + message.reportName, message.reportKept, "wedge"]);
    }
    if (!message.csv) lost.push(["CSV " + message.csvName, message.csvKept, "wedge-check --csv"]);
    const note = $("file-too-large");
    note.hidden = lost.length === 0;
    note.textContent = lost.map(([what, kept, program]) =>
        "The " + what + " is too large for this browser to keep: it refused to store more after " +
        (kept / 1e6).toFixed(1) + " MB, so it is not offered for download. Run " + program +
        " on this file on your computer, or split the file into smaller files and run each " +
        "here.").join(" ");
  }

  function problems(count) {
    return count + (count === 1 ? " problem" : " problems");
  }

  // As wedge-check's last line counts them: the problems checked, those
  // flagged and the records that did not read.
  function summary() {
    return problems(fileRun.rows.length) + " solved and checked, " + otherCounts();
  }

  function otherCounts() {
    const parts = [fileRun.flagged.length + " flagged"];
    if (fileRun.errors > 0) {
      parts.push(fileRun.errors + (fileRun.errors === 1 ? " record" : " records") + " not read");
    }
    return parts.join(", ") + ".";
  }

  function finishFile(text, failed, state) {
    if (fileRun.worker) fileRun.worker.terminate();
    fileRun.worker = null;
    $("file-stop").hidden = true;
    $("file-progress").hidden = true;
    $("file-summary").textContent = text;
    $("file-summary").className = failed ? "warning" : "";
    $("file-results").dataset.state = state || (failed ? "failed" : "done");
    renderTable();
    performance.measure("wedge-file-run", "wedge-file-start");
    document.dispatchEvent(new CustomEvent("wedge-file-done"));
  }

  // The worker ends its run after the piece it is solving and sends the
  // outputs of the problems done.
  function stopFile() {
    if (!fileRun.worker) return;
    fileRun.worker.postMessage({type: "stop"});
    $("file-stop").disabled = true;
    $("file-progress-text").textContent = "Stopping after " +
                                          problems(fileRun.rows.length) + "\u2026";
    $("file-input").focus();
  }

  function addRows(rows, flagged) {
    const base = fileRun.rows.length;
    for (const row of rows) fileRun.rows.push(row);
    for (const index of flagged) fileRun.flagged.push(base + index);
  }

  function addErrors(errors) {
    if (errors.length === 0) return;
    const list = $("file-error-list");
    for (const error of errors) {
      fileRun.errors += 1;
      if (fileRun.errors > kErrorsShown) continue;
      const item = document.createElement("li");
      const where = document.createElement("span");
      where.className = "where";
      where.textContent = error.line ? "line " + error.line + ", column " + error.column + ": " : "";
      const reason = document.createElement("span");
      reason.textContent = given(error.reason);
      const message = document.createElement("code");
      message.textContent = given(error.message);
      item.append(where, reason, document.createElement("br"), message);
      list.appendChild(item);
    }
    if (fileRun.errors > kErrorsShown) {
      $("file-errors").querySelector(".hint").textContent =
          "Each is skipped; the problems before and after it keep their results. The first " +
          kErrorsShown + " are listed here; the CSV and wedge-check list them all.";
    }
    $("file-errors").hidden = false;
  }

  function shownRows() {
    return $("only-flagged").checked ? fileRun.flagged : null;
  }

  function renderTable() {
    const indices = shownRows();
    const count = indices ? indices.length : fileRun.rows.length;
    const pages = Math.max(1, Math.ceil(count / kRowsPerPage));
    fileRun.page = Math.min(fileRun.page, pages - 1);
    const table = fileRun.kind === "walls" ? $("wall-table") : $("file-table");
    const body = table.tBodies[0];
    const rows = [];
    const first = fileRun.page * kRowsPerPage;
    for (let i = first; i < Math.min(count, first + kRowsPerPage); ++i) {
      const packed = fileRun.rows[indices ? indices[i] : i];
      rows.push(fileRun.kind === "walls" ? wallTableRow(packed) : tableRow(packed));
    }
    if (rows.length === 0) {
      const tr = document.createElement("tr");
      const td = document.createElement("td");
      td.colSpan = table.tHead.rows[0].cells.length;
      td.textContent = fileRun.kind === "walls" ? (indices ? "No flagged wall." : "No wall read.") :
                       indices ? "No flagged problem." : "No problem solved yet.";
      tr.appendChild(td);
      rows.push(tr);
    }
    body.replaceChildren(...rows);
    $("page-text").textContent = count === 0 ? "no rows" :
        "rows " + (first + 1) + " to " + Math.min(count, first + kRowsPerPage) + " of " + count;
    $("page-first").disabled = $("page-prev").disabled = fileRun.page === 0;
    $("page-next").disabled = $("page-last").disabled = fileRun.page >= pages - 1;
    showScrollCues();
  }

  function tableRow(packed) {
    const [number, title, pah, maxPah, share, mot, maxMot, arm, flags, noCheck] =
        JSON.parse(packed);
    const tr = document.createElement("tr");
    const head = document.createElement("th");
    head.scope = "row";
    head.textContent = given(number);
    tr.appendChild(head);
    const cells = [title, pah, maxPah, share, mot, maxMot, arm];
    cells.forEach((text, i) => {
      const td = tr.insertCell();
      if (i === 0) {
        td.textContent = text;
        td.className = "title";
      } else {
        td.textContent = given(text);
        td.className = "figure";
        if (text === "-") td.title = "none: see the flags";
      }
    });
    const td = tr.insertCell();
    td.className = "flags";
    let flagText = flags ? flags.split(";").join(" ") : "none";
    if (noCheck) flagText += " (" + noCheck + ")";
    td.textContent = flagText;
    if (flags) tr.className = "flagged";
    return tr;
  }

  function wallTableRow(packed) {
    const cells = JSON.parse(packed);
    const noCheck = cells.pop();
    const flags = cells.pop();
    const tr = document.createElement("tr");
    const head = document.createElement("th");
    head.scope = "row";
    head.textContent = given(cells[0]);
    tr.appendChild(head);
    cells.slice(1).forEach((text, i) => {
      const td = tr.insertCell();
      td.textContent = i === 0 ? text : given(text);
      td.className = i === 0 ? "title" : "figure";
    });
    const td = tr.insertCell();
    td.className = "flags";
    td.textContent = (flags ? flags.split(";").join(" ") : "none") +
                     (noCheck ? " (" + noCheck + ")" : "");
    if (flags) tr.className = "flagged";
    return tr;
  }

  function goToPage(which) {
    const indices = shownRows();
    const count = indices ? indices.length : fileRun.rows.length;
    const last = Math.max(0, Math.ceil(count / kRowsPerPage) - 1);
    const target = {first: 0, prev: fileRun.page - 1, next: fileRun.page + 1, last: last}[which];
    fileRun.page = Math.max(0, Math.min(last, target));
    renderTable();
  }

  // ---- start ------------------------------------------------------------

  // The controls of the page, listened to.
  function listen() {
    $("problem-form").addEventListener("submit", solve);
    for (const radio of document.querySelectorAll('input[name="units"]')) {
      radio.addEventListener("change", onUnitsChanged);
    }
    // Leaving the page ends a file's run and loses what it has done so far.
    window.addEventListener("beforeunload", (event) => {
      if (!fileRun.worker) return;
      event.preventDefault();
      event.returnValue = "";
    });
    $("file-input").addEventListener("change", startFile);
    $("sheet-make").addEventListener("click", makeSheet);
    $("sheet-source").addEventListener("change", onSheetSource);
    // Each answer's link to the sheet chooses that answer's sheet.
    for (const link of document.querySelectorAll("a[data-sheet]")) {
      link.addEventListener("click", () => {
        if (!sheetInputs[link.dataset.sheet]) return;
        $("sheet-source").value = link.dataset.sheet;
        onSheetSource();
      });
    }
    $("sheet-print").addEventListener("click", () => window.print());
    $("file-stop").addEventListener("click", stopFile);
    $("only-flagged").addEventListener("change", () => {
      fileRun.page = 0;
      renderTable();
    });
    for (const which of ["first", "prev", "next", "last"]) {
      $("page-" + which).addEventListener("click", () => goToPage(which));
    }
    $("wall-choice").addEventListener("change", drawFileWall);
    window.addEventListener("resize", showScrollCues);
  }

  // The solver's worker is ready: its names and labels, and the controls
  // that wait for it.
  function onReady(message) {
    valueLabels = message.labels;
    kNames = valueLabels.names;
    showUnitLabels();
    $("solve").disabled = false;
    $("wall-solve").disabled = false;
    $("w-open").disabled = false;
    $("file-input").disabled = false;
    setStatus("Ready.", "");
    document.body.dataset.ready = "yes";
    performance.mark("wedge-ready");
  }

  function startSolver() {
    const handlers = {
      "ready": onReady,
      "solved": onSolved,
      "walls-solved": onWallSolved,
      "wall-opened": onWallOpened,
      "wall-drawn": onFileWallDrawn,
      "sheet": onSheet,
      "failed": (message) =>
        setStatus("The solver could not be started: " + given(message.reason), "error"),
    };
    solver = new Worker("worker.js");
    solver.onmessage = (event) => {
      const handler = handlers[event.data.type];
      if (handler) handler(event.data);
    };
    solver.onerror = (event) => {
      setStatus("The solver could not be started: " + (event.message || "its worker stopped"),
                "error");
    };
  }

  function start() {
    listen();
    showUnitLabels();
    startWallForm();
    fileRun.reportNote = $("file-report-units").textContent;
    fileRun.errorsHeading = $("file-errors").querySelector("h3").textContent;
    fileRun.errorsHint = $("file-errors").querySelector(".hint").textContent;
    startSolver();
  }

  start();
})();
