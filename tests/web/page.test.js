// The web build in a real browser at a phone's size: it loads cleanly, draws, starts on a tap,
// steers by dragging, plays a level out, keeps the level across a reload, stops the clock
// while hidden, starts again with no network, and asks a new player's name first.
"use strict";
const assert = require("node:assert/strict");
const { after, before, test } = require("node:test");
const { kPhone, launch, serve } = require("./harness");

let server;
let browser;
let context;
let page;
const consoleErrors = [];

function state() {
  return page.evaluate(() => window.snipwire.state());
}

async function open(query = "") {
  await page.goto(server.url + query);
  await page.waitForFunction(() => window.snipwire && window.snipwire.state(), null,
                             { timeout: 30000 });
}

async function waitForState(check, timeout, arg = null) {
  await page.waitForFunction(check, arg, { timeout, polling: 100 });
  return state();
}

// The primary touch dragged across the screen in small steps, as a finger moves.
async function drag(cdp, from, to, steps) {
  for (let i = 1; i <= steps; ++i) {
    const x = from.x + ((to.x - from.x) * i) / steps;
    await cdp.send("Input.dispatchTouchEvent",
                   { type: "touchMove", touchPoints: [{ x, y: from.y, id: 1 }] });
    await page.waitForTimeout(10);
  }
}

// The page's own visibilitychange, as a phone sends it when the app goes to the background.
function setHidden(hidden) {
  return page.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", { value: hidden, configurable: true });
    Object.defineProperty(document, "visibilityState",
                          { value: hidden ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

before(async () => {
  server = await serve();
  browser = await launch();
  context = await browser.newContext(kPhone);
  page = await context.newPage();
  page.on("console", (message) => {
    if (message.type() === "error") {
      consoleErrors.push(message.text());
    }
  });
  page.on("pageerror", (error) => consoleErrors.push(error.message));
});

after(async () => {
  await browser?.close();
  server?.stop();
});

test("the first frame is drawn with no console error", async () => {
  await open("?seed=11");
  const shot = await page.screenshot();
  // An empty canvas is one colour and packs into a few kilobytes; a drawn scene does not.
  assert.ok(shot.length > 100000, `screenshot of ${shot.length} bytes looks blank`);
  const first = await state();
  assert.equal(first.state, "Intro");
  assert.equal(first.level, 1);
  assert.deepEqual(consoleErrors, []);
});

test("a tap in the lower screen starts the run and a drag steers it", async () => {
  await open("?seed=11");
  const cdp = await context.newCDPSession(page);
  await page.touchscreen.tap(195, 650);
  const playing = await waitForState(() => window.snipwire.state().state === "Playing", 5000);
  assert.equal(playing.runnerX, 0);
  const start = { x: 195, y: 650 };
  await cdp.send("Input.dispatchTouchEvent",
                 { type: "touchStart", touchPoints: [{ ...start, id: 1 }] });
  // The first level is short: steer both ways before the runner reaches its end.
  await drag(cdp, start, { x: 300, y: 650 }, 4);
  const right = await waitForState(() => window.snipwire.state().runnerX > 0.3, 3000);
  await drag(cdp, { x: 300, y: 650 }, { x: 60, y: 650 }, 8);
  const left = await waitForState(() => window.snipwire.state().runnerX < -0.3, 3000);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  assert.ok(right.runnerX > 0 && left.runnerX < 0, `${right.runnerX} then ${left.runnerX}`);
});

test("the mouse plays too", async () => {
  await open("?seed=13");
  await page.mouse.click(195, 650);
  await waitForState(() => window.snipwire.state().state === "Playing", 5000);
  await page.mouse.move(195, 650);
  await page.mouse.down();
  await page.mouse.move(320, 650, { steps: 4 });
  const right = await waitForState(() => window.snipwire.state().runnerX > 0.3, 3000);
  await page.mouse.up();
  assert.ok(right.runnerX > 0.3);
});

test("the countdown stands still while the page is hidden", async () => {
  await open("?seed=12");
  await page.touchscreen.tap(195, 650);
  await waitForState(() => window.snipwire.state().state === "Playing", 5000);
  await setHidden(true);
  const hidden = await state();
  await page.waitForTimeout(1000);
  const later = await state();
  assert.equal(later.timeScale, 0);
  assert.equal(later.remainingTime, hidden.remainingTime);
  await setHidden(false);
  const resumed = await waitForState(
    (before) => window.snipwire.state().remainingTime < before, 5000, hidden.remainingTime);
  assert.ok(resumed.remainingTime < hidden.remainingTime);
});

test("the built-in player reaches an outcome and the won level is kept across a reload",
     async () => {
  await page.evaluate(() => window.localStorage.clear());
  await open("?autoplay=1&seed=3");
  const outcome = await waitForState(
    () => ["Won", "Lost"].includes(window.snipwire.state().state), 90000);
  assert.equal(outcome.level, 1);
  assert.equal(outcome.state, "Won");
  // Continue is pressed by the player once the panel is up; the level is stored at once.
  await page.waitForFunction(
    () => JSON.parse(window.localStorage.getItem("snipwire.prefs") || "{}").levelCount === 2,
    null, { timeout: 30000 });
  await open("?seed=3");
  const reloaded = await state();
  assert.equal(reloaded.level, 2);
  assert.equal(reloaded.state, "Intro");
});

test("a challenge link plays its level and leaves the stored one as it was", async () => {
  await open("?level=4&seed=8");
  const challenge = await state();
  assert.equal(challenge.level, 4);
  const stored = JSON.parse(await page.evaluate(() => window.localStorage.getItem("snipwire.prefs")));
  assert.equal(stored.levelCount, 2);
});

test("a corrupt stored entry is set aside and the game starts at level 1", async () => {
  await page.evaluate(() => window.localStorage.setItem("snipwire.prefs", "{\"levelCount\": 5,"));
  await page.evaluate(() => window.localStorage.removeItem("snipwire.prefs.bak"));
  await open("?seed=8");
  assert.equal((await state()).level, 1);
  assert.equal(await page.evaluate(() => window.localStorage.getItem("snipwire.prefs.bad")),
               "{\"levelCount\": 5,");
});

test("once loaded, it starts again with no network", async () => {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                             { timeout: 15000 });
  await context.setOffline(true);
  try {
    await page.reload();
    await page.waitForFunction(() => window.snipwire && window.snipwire.state(), null,
                               { timeout: 30000 });
    assert.equal((await state()).level, 1);
  } finally {
    await context.setOffline(false);
  }
  assert.deepEqual(consoleErrors, []);
});

// The lobby's name field sits 200 reference pixels above the middle of a 1080 × 1920 layout,
// which fills the phone's 390 CSS pixels of width.
const kNameField = { x: 195, y: 422 - (200 * 390) / 1080 };

test("a new player names themself in the lobby, Go plays level 1, a reload skips the lobby",
     async () => {
  await page.evaluate(() => window.localStorage.clear());
  await open();
  assert.equal((await state()).scene, 0);
  await page.touchscreen.tap(kNameField.x, kNameField.y);
  // The page's text box has the focus, so a phone would show its keyboard.
  await page.waitForFunction(() => document.activeElement.id === "text-entry", null,
                             { timeout: 5000 });
  await page.keyboard.type("Adax");
  await page.keyboard.press("Backspace");
  await page.keyboard.press("Enter");
  const playing = await waitForState(() => window.snipwire.state().scene === 1, 30000);
  assert.equal(playing.level, 1);
  assert.equal(playing.state, "Intro");
  const stored = JSON.parse(await page.evaluate(() => window.localStorage.getItem("snipwire.prefs")));
  assert.equal(stored.playerName, "Ada");
  assert.equal(stored.levelCount, 1);
  assert.notEqual(await page.evaluate(() => document.activeElement.id), "text-entry");
  await open();
  assert.equal((await state()).scene, 1);
  assert.deepEqual(consoleErrors, []);
});
