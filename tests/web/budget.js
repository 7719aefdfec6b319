// Measures the web build against its budgets and writes the "Web build" section of
// docs/performance.md: the shipped files gzip -9 (at most 1.0 MB in all, code at most 400 KB),
// the time from navigation to the first drawn frame over 5 cold loads in headless Chromium (at
// most 2 s at the 95th percentile), and the headless form's speed under node.
//   node tests/web/budget.js          (the web build must be built; scripts/web-budget does it)
"use strict";
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { kPhone, launch, serve, site } = require("./harness");

const root = path.resolve(__dirname, "..", "..");
const kTotalBudget = 1000 * 1000;
const kCodeBudget = 400 * 1000;
const kFirstFrameBudgetMs = 2000;
const kLoads = 5;

function sizes() {
  return fs.readdirSync(site).sort().map((name) => {
    const bytes = fs.readFileSync(path.join(site, name));
    const gzip = spawnSync("gzip", ["-9", "-n", "-c"], { input: bytes, maxBuffer: 1 << 26 });
    return { name, raw: bytes.length, gzip: gzip.stdout.length };
  });
}

// Each load in a fresh context: an empty cache and no service worker.
async function firstFrameTimes(url) {
  const browser = await launch();
  const times = [];
  try {
    for (let i = 0; i < kLoads; ++i) {
      const context = await browser.newContext(kPhone);
      const page = await context.newPage();
      await page.goto(url + "?seed=1");
      await page.waitForFunction(() => window.snipwireFirstFrame, null, { timeout: 30000 });
      times.push(await page.evaluate(() => window.snipwireFirstFrame));
      await context.close();
    }
  } finally {
    await browser.close();
  }
  return times;
}

// Game seconds per wall second of the built-in player over 20 levels, headless under node.
function nodeSpeed() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "snipwire-budget-"));
  try {
    const started = process.hrtime.bigint();
    const result = spawnSync("node", [
      "--no-experimental-fetch", path.join(root, "build", "web", "snipwire_node.js"),
      "seed=5&autoplay=1&levels=20&seconds=5000", path.join(work, "prefs.json"),
      path.join(work, "events.jsonl")], { encoding: "utf8" });
    const wall = Number(process.hrtime.bigint() - started) / 1e9;
    const game = Number(/([\d.]+) s of game time/.exec(result.stderr)[1]);
    return { game, wall };
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

// The level the web build was configured with.
function optimisation() {
  const cache = fs.readFileSync(path.join(root, "build", "web", "CMakeCache.txt"), "utf8");
  return /^SNIPWIRE_WEB_OPT:STRING=(.*)$/m.exec(cache)[1];
}

function kb(bytes) {
  return (bytes / 1000).toFixed(1);
}

function section(files, times, speed, level) {
  const total = files.reduce((sum, f) => sum + f.gzip, 0);
  const code = files.filter((f) => /\.(js|wasm)$/.test(f.name) && f.name !== "sw.js")
                    .reduce((sum, f) => sum + f.gzip, 0);
  const sorted = [...times].sort((a, b) => a - b);
  const p95 = sorted[Math.ceil(0.95 * sorted.length) - 1];
  const lines = [
    "## Web build",
    "",
    `Measured by \`scripts/web-budget\` on ${new Date().toISOString().slice(0, 10)}, ` +
      `optimisation ${level}. Sizes are gzip -9 of every file the page ships (build/web/site).`,
    "",
    "| file | bytes | gzip -9 |",
    "|---|---:|---:|",
    ...files.map((f) => `| ${f.name} | ${f.raw} | ${f.gzip} |`),
    `| **all** | | **${total}** (${kb(total)} KB of ${kb(kTotalBudget)}) |`,
    `| **code** (snipwire.js + snipwire.wasm) | | **${code}** (${kb(code)} KB of ${kb(kCodeBudget)}) |`,
    "",
    `Navigation to the first drawn frame, headless Chromium (SwiftShader WebGL), 127.0.0.1, ` +
      `cold cache, 390×844 at 3× (drawn at 2×), ${times.length} loads: ` +
      `${sorted.map((t) => Math.round(t)).join(", ")} ms; 95th percentile ${Math.round(p95)} ms ` +
      `(budget ${kFirstFrameBudgetMs} ms).`,
    "",
    `Headless form under node, built-in player, 20 levels (seed 5): ${speed.game.toFixed(1)} game ` +
      `seconds in ${speed.wall.toFixed(1)} s, ${(speed.game / speed.wall).toFixed(2)} game seconds ` +
      `per wall second.`,
    "",
  ];
  return { text: lines.join("\n"), ok: total <= kTotalBudget && code <= kCodeBudget &&
                                         p95 <= kFirstFrameBudgetMs };
}

// Replaces this section of docs/performance.md, leaving the others as they are.
function writeSection(text) {
  const file = path.join(root, "docs", "performance.md");
  let doc = fs.existsSync(file) ? fs.readFileSync(file, "utf8") : "# Performance\n\n";
  const start = doc.indexOf("## Web build");
  if (start >= 0) {
    const next = doc.indexOf("\n## ", start + 1);
    doc = doc.slice(0, start) + text + (next >= 0 ? doc.slice(next + 1) : "");
  } else {
    doc = doc.replace(/\n*$/, "\n\n") + text;
  }
  fs.writeFileSync(file, doc);
}

(async () => {
  const server = await serve();
  try {
    const files = sizes();
    const times = await firstFrameTimes(server.url);
    const speed = nodeSpeed();
    const { text, ok } = section(files, times, speed, optimisation());
    writeSection(text);
    process.stdout.write(text);
    if (!ok) {
      console.error("web-budget: over budget");
      process.exitCode = 1;
    }
  } finally {
    server.stop();
  }
})();
