// What the browser test and the budget script share: the built site served on 127.0.0.1 and
// Debian's Chromium, headless, drawing WebGL 2 in software, at a phone's size.
"use strict";
const { spawn } = require("node:child_process");
const path = require("node:path");
const { chromium } = require("playwright-core");

const root = path.resolve(__dirname, "..", "..");
const site = process.env.SNIPWIRE_SITE || path.join(root, "build", "web", "site");

const kChromiumFlags = [
  "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", "--no-first-run",
];

// A phone: 390 × 844 CSS pixels at 3 device pixels each, with touch.
const kPhone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true,
                 isMobile: true };

// Starts the server on a free port; resolves to { url, stop }.
function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [path.join(root, "scripts", "serve-web"), "127.0.0.1", "0",
                                     site], { stdio: ["ignore", "pipe", "inherit"] });
    server.on("error", reject);
    server.on("exit", (code) => reject(new Error(`serve-web ended (${code})`)));
    server.stdout.once("data", (line) => {
      const url = /serving (\S+)/.exec(String(line))[1];
      resolve({ url, stop: () => server.kill() });
    });
  });
}

function launch() {
  return chromium.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
                           args: kChromiumFlags });
}

module.exports = { kPhone, launch, serve, site };
