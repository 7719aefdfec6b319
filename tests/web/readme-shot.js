// Takes the README's picture of the web build: level 2 under way, in headless Chromium at a
// phone's viewport (390 × 844 CSS pixels, one device pixel each to keep the file small).
//   node tests/web/readme-shot.js   (writes docs/phone.png; the web build must be built)
"use strict";
const path = require("node:path");
const { kPhone, launch, serve } = require("./harness");

(async () => {
  const server = await serve();
  const browser = await launch();
  try {
    const context = await browser.newContext({ ...kPhone, deviceScaleFactor: 1 });
    const page = await context.newPage();
    await page.goto(server.url + "?seed=21&autoplay=1");
    await page.waitForFunction(() => {
      const state = window.snipwire && window.snipwire.state();
      return state && state.level === 2 && state.state === "Playing";
    }, null, { timeout: 60000, polling: 50 });
    await page.waitForTimeout(1800);
    await page.screenshot({ path: path.join(__dirname, "..", "..", "docs", "phone.png") });
  } finally {
    await browser.close();
    server.stop();
  }
})();
