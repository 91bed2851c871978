// The page: hands what is typed or chosen to the WebAssembly core and shows
// its answers. Every figure shown is text the core made; nothing here
// computes a number of the method.
"use strict";

(function () {
  const kNames = ["YC", "XG", "YG", "GAMMA", "PHI", "BETA", "WSC"];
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

  function showUnitLabels() {
    const units = chosenUnits();
    for (const el of document.querySelectorAll("[data-us]")) {
      el.textContent = el.dataset[units];
    }
    for (const name of kNames) $("c-" + name).textContent = "";
    $("converted-note").hidden = true;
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

  function solve(event) {
    event.preventDefault();
    if (!solver) return;
    solveNumber += 1;
    solver.postMessage({type: "solve", number: solveNumber,
                        fields: kNames.map((name) => $("v-" + name).value),
                        units: chosenUnits(), title: $("title").value, clock: localClock()});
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
    const si = chosenUnits() === "si";
    const values = answer.values || [];
    kNames.forEach((name, i) => {
      $("c-" + name).textContent =
          si ? "= " + given(values[i]) + " " + $("u-" + name).dataset.us : "";
    });
    $("converted-note").hidden = !si;

    $("screen").textContent = given(answer.screen);

    reportUrl = URL.createObjectURL(latin1Blob(answer.report || "", "application/octet-stream"));
    const link = $("report-link");
    link.href = reportUrl;
    link.download = reportName;
    link.textContent = "Download the report " + reportName;

    showOpinion(answer.check || {});
    showDrawing(answer.svg);
    $("results").hidden = false;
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

  function showOpinion(check) {
    const labels = check.unit_labels || {};
    const body = $("figures").tBodies[0];
    const figures = check.figures || {};
    for (const f of kFigures) {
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
      const text = figures[f.key];
      if (text === "-") {
        value.textContent = "none";
        value.classList.add("none");
        what.textContent = f.what + " (none: " + missingWhy(f.key, check) + ")";
      } else {
        value.textContent = given(text);
        what.textContent = f.what;
      }
      unit.textContent = f.unit === "%" ? "%" : given(labels[f.unit]);
    }

    const noCheck = $("no-check");
    noCheck.hidden = !check.no_check;
    noCheck.textContent = check.no_check ? "no-check: " + check.no_check : "";

    const list = $("flags");
    const flags = check.flags || [];
    if (flags.length === 0) {
      const item = document.createElement("li");
      item.className = "no-flag";
      item.textContent = "No flag: wedge's PAH and MOT agree with the largest thrust " +
                         "within the tolerance.";
      list.appendChild(item);
    }
    for (const flag of flags) {
      const item = document.createElement("li");
      const name = document.createElement("strong");
      name.className = "flag-name";
      name.textContent = given(flag.name);
      const meaning = document.createElement("p");
      meaning.className = "meaning";
      meaning.textContent = given(flag.meaning);
      const action = document.createElement("p");
      action.className = "action";
      action.textContent = "What to do: " + given(flag.action);
      item.append(name, meaning, action);
      list.appendChild(item);
    }
    // The heading's two lines and the row, one line each.
    $("check-table").textContent =
        given(check.heading).replace(/\n+$/, "") + "\n" + given(check.row).replace(/\n+$/, "");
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

  // ---- a file of problems ----------------------------------------------

  const fileRun = {
    worker: null,
    rows: [],
    flagged: [],
    errors: 0,
    page: 0,
    reportUrl: null,
    csvUrl: null,
  };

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
    fileRun.rows = [];
    fileRun.flagged = [];
    fileRun.errors = 0;
    fileRun.page = 0;
    $("file-results").dataset.state = "running";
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
    showUnitLabels();
    renderTable();

    const worker = new Worker("worker.js");
    fileRun.worker = worker;
    worker.onmessage = (event) => onWorkerMessage(event.data);
    worker.onerror = (event) => {
      finishFile("The run failed: " + (event.message || "the worker stopped"), true);
    };
    const outputs = "run-" + Date.now() + "-" + Math.random().toString(36).slice(2);
    const message = {type: "file", file: file, units: chosenUnits(), clock: localClock(),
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
    if (message.type === "progress" || message.type === "done") {
      addRows(message.rows || [], message.flagged || []);
      addErrors(message.errors || []);
      if (message.reportStopped) {
        const stopped = $("file-stopped");
        stopped.textContent = "The report ends where wedge itself stops on this file: " +
                              message.reportStopped;
        stopped.hidden = false;
      }
      $("file-bar").max = message.total;
      $("file-bar").value = message.loaded;
      $("file-progress-text").textContent = fileRun.rows.length + " problems solved so far";
      renderTable();
    }
    if (message.type === "done") {
      offerDownloads(message);
      finishFile(summary(), false);
    } else if (message.type === "failed") {
      finishFile("The run failed: " + given(message.reason), true);
    }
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

  // As wedge-check's last line counts them: the problems checked, those
  // flagged and the records that did not read.
  function summary() {
    const solved = fileRun.rows.length;
    const parts = [solved + (solved === 1 ? " problem" : " problems") + " solved and checked",
                   fileRun.flagged.length + " flagged"];
    if (fileRun.errors > 0) {
      parts.push(fileRun.errors + (fileRun.errors === 1 ? " record" : " records") + " not read");
    }
    return parts.join(", ") + ".";
  }

  function finishFile(text, failed) {
    if (fileRun.worker) fileRun.worker.terminate();
    fileRun.worker = null;
    $("file-stop").hidden = true;
    $("file-progress").hidden = true;
    $("file-summary").textContent = text;
    $("file-summary").className = failed ? "warning" : "";
    $("file-results").dataset.state = failed ? "failed" : "done";
    renderTable();
    performance.measure("wedge-file-run", "wedge-file-start");
    document.dispatchEvent(new CustomEvent("wedge-file-done"));
  }

  function stopFile() {
    finishFile("Stopped by you after " + fileRun.rows.length +
               " problems; nothing was offered for download.", true);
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
    const body = $("file-table").tBodies[0];
    const rows = [];
    const first = fileRun.page * kRowsPerPage;
    for (let i = first; i < Math.min(count, first + kRowsPerPage); ++i) {
      rows.push(tableRow(fileRun.rows[indices ? indices[i] : i]));
    }
    if (rows.length === 0) {
      const tr = document.createElement("tr");
      const td = document.createElement("td");
      td.colSpan = 9;
      td.textContent = indices ? "No flagged problem." : "No problem solved yet.";
      tr.appendChild(td);
      rows.push(tr);
    }
    body.replaceChildren(...rows);
    $("page-text").textContent = count === 0 ? "no rows" :
        "rows " + (first + 1) + " to " + Math.min(count, first + kRowsPerPage) + " of " + count;
    $("page-first").disabled = $("page-prev").disabled = fileRun.page === 0;
    $("page-next").disabled = $("page-last").disabled = fileRun.page >= pages - 1;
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

  function goToPage(which) {
    const indices = shownRows();
    const count = indices ? indices.length : fileRun.rows.length;
    const last = Math.max(0, Math.ceil(count / kRowsPerPage) - 1);
    const target = {first: 0, prev: fileRun.page - 1, next: fileRun.page + 1, last: last}[which];
    fileRun.page = Math.max(0, Math.min(last, target));
    renderTable();
  }

  // ---- start ------------------------------------------------------------

  function start() {
    $("problem-form").addEventListener("submit", solve);
    for (const radio of document.querySelectorAll('input[name="units"]')) {
      radio.addEventListener("change", showUnitLabels);
    }
    $("file-input").addEventListener("change", startFile);
    $("file-stop").addEventListener("click", stopFile);
    $("only-flagged").addEventListener("change", () => {
      fileRun.page = 0;
      renderTable();
    });
    for (const which of ["first", "prev", "next", "last"]) {
      $("page-" + which).addEventListener("click", () => goToPage(which));
    }
    showUnitLabels();

    solver = new Worker("worker.js");
    solver.onmessage = (event) => {
      const message = event.data;
      if (message.type === "ready") {
        $("solve").disabled = false;
        $("file-input").disabled = false;
        setStatus("Ready.", "");
        document.body.dataset.ready = "yes";
        performance.mark("wedge-ready");
      } else if (message.type === "solved") {
        onSolved(message);
      } else if (message.type === "failed") {
        setStatus("The solver could not be started: " + given(message.reason), "error");
      }
    };
    solver.onerror = (event) => {
      setStatus("The solver could not be started: " + (event.message || "its worker stopped"),
                "error");
    };
  }

  start();
})();
