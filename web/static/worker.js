// The core, off the page's main thread: one problem typed in the form
// ({type: "solve"}), or a file of problems. A file is read in slices, each
// fed to the core, and the report's and the CSV's bytes are taken after
// every feed and kept as parts of a Blob, so that neither the file nor its
// outputs are ever held whole in JavaScript's memory.
"use strict";

importScripts("wedge.js");

// The core holds a piece's rows, report and CSV until they are taken: in
// pieces of 64 KiB its heap stays at its first size through any file.
const kChunkBytes = 64 * 1024;
const core = createWedge();

// One table row as the page shows it, packed into one string so that a long
// run keeps one small object per problem.
function packRow(row) {
  const figures = row.figures || {};
  return JSON.stringify([
    String(row.number), row.title || "", figures.PAH, figures.MAX_PAH, figures.PAH_SHARE,
    figures.MOT, figures.MAX_MOT, figures.ARM, (row.flags || []).join(";"), row.no_check || "",
  ]);
}

function progress(type, answer, loaded, total) {
  const rows = answer.rows || [];
  const flagged = [];
  rows.forEach((row, i) => {
    if ((row.flags || []).length > 0) flagged.push(i);
  });
  return {
    type: type,
    rows: rows.map(packRow),
    flagged: flagged,
    errors: answer.errors || [],
    problems: answer.problems,
    reportStopped: answer.report_stopped || "",
    reportStoppedWhy: answer.report_stopped_why || "",
    loaded: loaded,
    total: total,
  };
}

function csvName(inputName) {
  const dot = inputName.lastIndexOf(".");
  return (dot > 0 ? inputName.slice(0, dot) : inputName) + ".csv";
}

// Set by the page's Stop: the run ends after the piece being solved, with
// the outputs of the problems done.
let stopAsked = false;

async function solveFile(file, units, clock) {
  const module = await core;
  const run = new module.FileRun(file.name, units, clock);
  const reportParts = [];
  const csvParts = [];
  // A Blob made of each take lets the take's bytes go at once.
  const take = () => {
    reportParts.push(new Blob([run.takeReport()]));
    csvParts.push(new Blob([run.takeCsv()]));
  };
  let loaded = 0;
  try {
    for (let offset = 0; offset < file.size; offset += kChunkBytes) {
      const end = Math.min(file.size, offset + kChunkBytes);
      const bytes = new Uint8Array(await file.slice(offset, end).arrayBuffer());
      const answer = JSON.parse(run.feed(bytes));
      take();
      loaded = end;
      postMessage(progress("progress", answer, loaded, file.size));
      if (stopAsked) break;
    }
    const stopped = stopAsked && loaded < file.size;
    const last = JSON.parse(stopped ? run.stop() : run.finish());
    take();
    const message = progress(stopped ? "stopped" : "done", last, stopped ? loaded : file.size,
                             file.size);
    message.report = new Blob(reportParts, {type: "application/octet-stream"});
    message.reportName = last.report_name || "";
    message.csv = new Blob(csvParts, {type: "text/csv"});
    message.csvName = csvName(file.name);
    postMessage(message);
  } finally {
    run.delete();
  }
}

core.then(() => postMessage({type: "ready"}), (error) => {
  postMessage({type: "failed", reason: String(error && error.message ? error.message : error)});
});

onmessage = (event) => {
  const message = event.data;
  if (message.type === "stop") {
    stopAsked = true;
    return;
  }
  if (message.type === "solve") {
    core.then((module) => {
      const answer = module.solveForm(message.fields, message.units, message.title, message.clock);
      postMessage({type: "solved", number: message.number, answer: answer});
    }).catch((error) => {
      postMessage({type: "solved", number: message.number, answer: "",
                   reason: String(error && error.message ? error.message : error)});
    });
    return;
  }
  if (message.type === "sheet") {
    core.then((module) => {
      const answer = module.formSheet(message.fields, message.units, message.title,
                                      message.clock, message.header, message.paper);
      postMessage({type: "sheet", number: message.number, answer: answer});
    }).catch((error) => {
      postMessage({type: "sheet", number: message.number, answer: "",
                   reason: String(error && error.message ? error.message : error)});
    });
    return;
  }
  const {file, units, clock} = message;
  solveFile(file, units, clock).catch((error) => {
    postMessage({type: "failed", reason: String(error && error.message ? error.message : error)});
  });
};
