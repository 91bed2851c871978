// The core, off the page's main thread: one problem typed in the form
// ({type: "solve"}), or a file of problems. A file is read in slices, each
// fed to the core, and the report's and the CSV's bytes are taken after
// every feed and written out (see openOutputs), so that neither the file nor
// its outputs are ever held whole in JavaScript's memory.
"use strict";

importScripts("wedge.js");

// The core holds a piece's rows, report and CSV until they are taken: in
// pieces of 64 KiB its heap stays at its first size through any file.
const kChunkBytes = 64 * 1024;
const core = createWedge();

// Where the outputs are kept. A Blob's bytes live in the browser's blob
// storage, which Chromium caps well below what a long run writes: past
// about 0.5 GB of a run's Blobs it refused more, the Blobs failed every read
// and their downloads ended at 0 bytes. So each output is written as it
// grows to a file of the page's own private storage (on disk, within the
// origin's quota), and the page offers the File that storage gives back.
// Where that storage is not to be had (a page not served from localhost or
// https), the output is kept as Blob parts of about kPartBytes, each read
// back as it is made. Either way an output the browser did not keep is
// known before anything is offered, and is never offered.
const kPartBytes = 8 * 1024 * 1024;

async function readable(blob) {
  if (blob.size === 0) return true;
  try {
    await blob.slice(0, 1).arrayBuffer();
    await blob.slice(blob.size - 1).arrayBuffer();
    return true;
  } catch (e) {
    return false;
  }
}

// An output as a file of the origin's private storage.
class FileOutput {
  constructor(handle, access) {
    this.handle = handle;
    this.access = access;
    this.kept = 0;      // bytes written
    this.lost = false;  // a write failed (the quota): nothing is offered
  }

  add(bytes) {
    if (this.lost || bytes.length === 0) return;
    try {
      const written = this.access.write(bytes, {at: this.kept});
      this.kept += written;
      if (written !== bytes.length) this.lose();
    } catch (e) {
      this.lose();
    }
  }

  // What a lost output did write gives its room back to the other at once.
  lose() {
    this.lost = true;
    try {
      this.access.truncate(0);
    } catch (e) {
      // Nothing more to give back.
    }
  }

  // The whole output as a File, or null where the browser did not keep it.
  async whole() {
    if (!this.lost) {
      try {
        this.access.flush();
      } catch (e) {
        this.lose();
      }
    }
    this.access.close();
    if (this.lost) return null;
    const file = await this.handle.getFile();
    return file.size === this.kept && (await readable(file)) ? file : null;
  }
}

// An output as Blob parts in the browser's blob storage.
class BlobOutput {
  constructor(type) {
    this.type = type;
    this.parts = [];
    this.pending = [];
    this.pendingBytes = 0;
    this.kept = 0;      // bytes in parts the browser has kept
    this.lost = false;  // the browser refused a part: nothing is offered
  }

  async add(bytes) {
    if (this.lost || bytes.length === 0) return;
    this.pending.push(bytes);
    this.pendingBytes += bytes.length;
    if (this.pendingBytes >= kPartBytes) await this.seal();
  }

  async seal() {
    if (this.lost || this.pending.length === 0) return;
    const part = new Blob(this.pending);
    this.pending = [];
    this.pendingBytes = 0;
    if (await readable(part)) {
      this.parts.push(part);
      this.kept += part.size;
    } else {
      this.lost = true;
      this.parts = [];
    }
  }

  async whole() {
    await this.seal();
    if (this.lost) return null;
    const blob = new Blob(this.parts, {type: this.type});
    if (await readable(blob)) return blob;
    this.lost = true;
    return null;
  }
}

// The report's and the CSV's outputs for one run, its files named by `run`.
// The page that started a run holds a lock of that name while it may offer
// the run's files; the files of runs whose lock nobody holds (earlier runs,
// pages closed) are removed first, those of a page open in another tab are
// left be.
async function openOutputs(run) {
  const types = {report: "application/octet-stream", csv: "text/csv"};
  let folder = null;
  try {
    folder = await navigator.storage.getDirectory();
  } catch (e) {
    folder = null;
  }
  if (folder && typeof FileSystemFileHandle !== "undefined" &&
      "createSyncAccessHandle" in FileSystemFileHandle.prototype) {
    const held = new Set(navigator.locks
        ? (await navigator.locks.query()).held.map((lock) => lock.name) : [run]);
    for await (const name of folder.keys()) {
      if (name.startsWith("run-") && !held.has(name.replace(/-(report|csv)$/, ""))) {
        await folder.removeEntry(name).catch(() => {});
      }
    }
    const outputs = {};
    try {
      for (const which of Object.keys(types)) {
        const handle = await folder.getFileHandle(run + "-" + which, {create: true});
        outputs[which] = new FileOutput(handle, await handle.createSyncAccessHandle());
      }
      return outputs;
    } catch (e) {
      // No file to be had: the Blobs' way below.
      for (const output of Object.values(outputs)) output.access.close();
    }
  }
  return {report: new BlobOutput(types.report), csv: new BlobOutput(types.csv)};
}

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

// A wall file is read whole, as wedge-check reads one: it holds walls, not
// millions of problems.
async function solveWallFile(module, file) {
  const answer = module.solveWalls(new Uint8Array(await file.arrayBuffer()), file.name);
  const csv = new Blob([JSON.parse(answer).csv], {type: "text/csv"});
  postMessage({type: "walls", answer: answer, csv: csv, csvName: csvName(file.name)});
}

// The files whose first bytes say so are wall files, as wedge-check tells.
const kHeadBytes = 4096;

async function solveFile(file, units, clock, outputs) {
  const module = await core;
  const head = new Uint8Array(await file.slice(0, kHeadBytes).arrayBuffer());
  if (module.isWallFile(file.name, head)) {
    await solveWallFile(module, file);
    return;
  }
  const run = new module.FileRun(file.name, units, clock);
  // The file's SHA-256, for its calculation sheet, taken as it is read.
  const hash = new module.Sha256();
  const {report, csv} = await openOutputs(outputs);
  const take = async () => {
    await report.add(run.takeReport());
    await csv.add(run.takeCsv());
  };
  let loaded = 0;
  try {
    for (let offset = 0; offset < file.size; offset += kChunkBytes) {
      const end = Math.min(file.size, offset + kChunkBytes);
      const bytes = new Uint8Array(await file.slice(offset, end).arrayBuffer());
      hash.add(bytes);
      const answer = JSON.parse(run.feed(bytes));
      await take();
      loaded = end;
      postMessage(progress("progress", answer, loaded, file.size));
      if (stopAsked) break;
    }
    const stopped = stopAsked && loaded < file.size;
    const last = JSON.parse(stopped ? run.stop() : run.finish());
    await take();
    const message = progress(stopped ? "stopped" : "done", last, stopped ? loaded : file.size,
                             file.size);
    // null where the browser did not keep it, with the bytes it had kept.
    message.report = await report.whole();
    message.reportKept = report.kept;
    message.reportName = last.report_name || "";
    message.csv = await csv.whole();
    message.csvKept = csv.kept;
    message.csvName = csvName(file.name);
    message.sha256 = stopped ? "" : hash.hex();
    postMessage(message);
  } finally {
    run.delete();
    hash.delete();
  }
}

// The SHA-256 of `pieces`, Uint8Arrays, in hex, as the sheet names an input.
function sha256Of(module, pieces) {
  const hash = new module.Sha256();
  try {
    for (const bytes of pieces) hash.add(bytes);
    return hash.hex();
  } finally {
    hash.delete();
  }
}

// The sheet of problems `first` to `last` of a fixed-column file, read
// again in pieces up to the last of them. The hash is of the whole file:
// the run's, or, where the run stopped before the file's end, read on here.
async function fileSheet(module, message, options) {
  const why = module.sheetRangeError(message.first, message.last);
  if (why) return JSON.stringify({error: why});
  const file = message.file;
  const sheet = new module.FileSheet(file.name, message.first, message.last, options);
  const hash = message.sha256 ? null : new module.Sha256();
  try {
    let wanted = true;
    for (let offset = 0; offset < file.size && (wanted || hash); offset += kChunkBytes) {
      const end = Math.min(file.size, offset + kChunkBytes);
      const bytes = new Uint8Array(await file.slice(offset, end).arrayBuffer());
      if (hash) hash.add(bytes);
      if (wanted) wanted = sheet.feed(bytes);
    }
    return sheet.finish(hash ? hash.hex() : message.sha256);
  } finally {
    sheet.delete();
    if (hash) hash.delete();
  }
}

// The calculation sheet asked for: of the form's problem, of the wall
// form's wall (its wall file's text), of a wall file or of a fixed-column
// file's problems.
async function makeSheet(module, message) {
  if (message.of === "form") {
    return module.formSheet(message.fields, message.units, message.title, message.clock,
                            message.header, message.paper);
  }
  const options = {units: message.units, clock: message.clock, header: message.header,
                   paper: message.paper};
  if (message.of === "problems") return fileSheet(module, message, options);
  const bytes = message.of === "wall" ? new TextEncoder().encode(message.text)
                                      : new Uint8Array(await message.file.arrayBuffer());
  const name = message.of === "wall" ? message.name : message.file.name;
  return module.wallFileSheet(bytes, name, sha256Of(module, [bytes]), options);
}

// Ready, with the names of the values and their units' labels for the form.
core.then(
    (module) => postMessage({type: "ready", labels: JSON.parse(module.valueLabels())}),
    (error) => {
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
  if (message.type === "walls" || message.type === "wall-drawing" ||
      message.type === "wall-open") {
    core.then(async (module) => {
      if (message.type === "wall-open") {
        const bytes = new Uint8Array(await message.file.arrayBuffer());
        postMessage({type: "wall-opened", number: message.number, name: message.file.name,
                     answer: module.wallFormFields(bytes, 1)});
      } else if (message.type === "walls") {
        const answer = module.solveWalls(message.text, message.name);
        const svg = JSON.parse(answer).error ? "" : module.wallDrawing(message.text, message.name, 1);
        postMessage({type: "walls-solved", number: message.number, answer: answer, svg: svg});
      } else {
        const bytes = new Uint8Array(await message.file.arrayBuffer());
        postMessage({type: "wall-drawn", drawing: message.drawing, number: message.number,
                     svg: module.wallDrawing(bytes, message.file.name, message.number)});
      }
    }).catch((error) => {
      const answers = {"walls": "walls-solved", "wall-drawing": "wall-drawn",
                       "wall-open": "wall-opened"};
      postMessage({type: answers[message.type],
                   number: message.number, drawing: message.drawing, answer: "", svg: "",
                   reason: String(error && error.message ? error.message : error)});
    });
    return;
  }
  if (message.type === "sheet") {
    core.then((module) => makeSheet(module, message)).then((answer) => {
      postMessage({type: "sheet", number: message.number, answer: answer});
    }).catch((error) => {
      postMessage({type: "sheet", number: message.number, answer: "",
                   reason: String(error && error.message ? error.message : error)});
    });
    return;
  }
  const {file, units, clock, outputs} = message;
  solveFile(file, units, clock, outputs).catch((error) => {
    postMessage({type: "failed", reason: String(error && error.message ? error.message : error)});
  });
};
