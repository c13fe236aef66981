// The chat and its calls, between pages of a published site and the real server.
import assert from "node:assert/strict";
import { after, test } from "node:test";
import { launchBrowser, openPage, phone } from "../support/browser.mjs";
import { box, cafeSite, column, dishCard, pageOf, teaMenu } from "../support/documents.mjs";
import { apiClient, password, startServer } from "../support/server.mjs";
import { publishSite } from "../support/sites.mjs";

const server = await startServer();
const designer = await server.signIn();
const browser = await launchBrowser();
after(() => Promise.all([browser.close(), server.stop()]));

const home = box("main", column, dishCard());
const shop = cafeSite({ pages: [{ title: "Home", path: "/", page: pageOf("p1_", home) }], collections: [teaMenu] });

let siteCount = 0;
let clientCount = 0;

/** A site of the test's own, with Ben on its staff. */
async function newSite() {
  const id = `cafe-${++siteCount}`;
  const { url } = await publishSite(server, designer, id, shop);
  const ben = await designer.call("POST", `/api/projects/${id}/staff`, { name: "Ben", password });
  return { id, url, benId: ben.id };
}

/** Someone with a browser of their own. The test fails on any error in it but a refused or broken request. */
async function person(t, site, options = {}) {
  const { page, context, errors } = await openPage(browser, {
    permissions: ["camera", "microphone"],
    // One address may join only so often.
    extraHTTPHeaders: { "x-forwarded-for": `client-${++clientCount}` },
    ...options,
  });
  const isFault = (error) => !error.startsWith("Failed to load resource");
  t.after(() => context.close().then(() => assert.deepEqual(errors.filter(isFault), [])));
  await context.clock.install();
  await page.goto(site.url);
  return page;
}

const press = (page, name) => page.getByRole("button", { name, exact: true }).click();
const sees = (page, words, within = "body") => page.locator(within).getByText(words).first().waitFor();
const toggleChat = (page) => page.locator(".qel-chat-b").click();
const pick = (page, name) => page.locator(".qel-cp", { hasText: name }).click();
const callEnds = (page) => page.locator(".qel-call").waitFor({ state: "detached" });

/** Does something that starts the page's long poll, and waits until that knows where "now" is. */
async function untilListening(page, act) {
  await Promise.all([page.waitForRequest(/\/wait\?.*sig=/), act()]);
}

async function join(page, name, staffPassword) {
  await toggleChat(page);
  await page.getByPlaceholder("Your name").fill(name);
  if (staffPassword) {
    await page.getByLabel("I work here").check();
    await page.getByPlaceholder("Staff password").fill(staffPassword);
  }
  await untilListening(page, () => press(page, "Start chatting"));
}

async function write(page, words) {
  await page.getByPlaceholder("Write a message…").fill(words);
  await page.keyboard.press("Enter");
  await sees(page, words, ".qel-ctalk");
}

/** Ben at his desk and Zoe on her phone, with her conversation with him open. */
async function meet(t) {
  const site = await newSite();
  const [ben, zoe] = await Promise.all([person(t, site), person(t, site, phone)]);
  await join(ben, "ben", password);
  await join(zoe, "<b>Zoe</b>");
  await pick(zoe, "Ben");
  return { site, ben, zoe };
}

async function secondTab(page) {
  const tab = await page.context().newPage();
  await untilListening(tab, () => tab.goto(page.url()));
  return tab;
}

/** Waits until the other side's picture moves and their sound has begun. */
function receivesMedia(page) {
  return page.waitForFunction(() => {
    const remote = document.querySelector(".qel-call.on video.r");
    const [sound] = remote?.srcObject.getAudioTracks() ?? [];
    return sound?.muted === false && remote.getVideoPlaybackQuality().totalVideoFrames > 5;
  });
}

test("a visitor and a staff member exchange texts and a picture, and see what is unread", async (t) => {
  const { ben, zoe } = await meet(t);
  await write(zoe, "Is <i>this</i> in stock?");
  await sees(ben, "1", ".qel-chat-b b");
  await sees(ben, "1", ".qel-cp:has-text('<b>Zoe</b>') b.n");

  await untilListening(ben, () => ben.reload());
  await sees(ben, "1", ".qel-chat-b b");
  await toggleChat(ben);
  await pick(ben, "Zoe");
  await sees(ben, "Is <i>this</i> in stock?", ".qel-ctalk");
  assert.equal(await ben.locator(".qel-chat-b b").count(), 0);

  await write(ben, "Which one?");
  await sees(zoe, "Which one?", ".qel-cm:not(.me)");

  const photo = { name: "photo.png", mimeType: "image/png", buffer: await zoe.screenshot() };
  await zoe.waitForTimeout(500); // the least time between two messages
  await zoe.locator("input[type=file]").setInputFiles(photo);
  for (const page of [ben, zoe]) {
    await page.waitForFunction((width) => document.querySelector(".qel-cm img")?.naturalWidth === width, 390);
    assert.equal(await page.locator(".qel-cm").count(), 3);
  }
});

test("a video call rings on every page, carries media both ways, and turns others away", async (t) => {
  const { site, ben, zoe } = await meet(t);
  const otherTab = await secondTab(ben);

  await press(zoe, "Video call");
  await sees(ben, "<b>Zoe</b>", ".qel-call");
  await sees(otherTab, "Video call - is calling you");
  await press(ben, "Answer");
  await callEnds(otherTab);
  await Promise.all([receivesMedia(ben), receivesMedia(zoe)]);

  const yan = await person(t, site);
  await join(yan, "Yan");
  await pick(yan, "Ben");
  await press(yan, "Voice call");
  await sees(yan, "Busy - try again later.");

  await press(zoe, "Hang up");
  await sees(ben, "Call ended.");
  await Promise.all([ben, zoe, otherTab].map(callEnds));
});

test("a call ends when it is declined, not answered, or made to someone who has just gone away", async (t) => {
  const { ben, zoe } = await meet(t);
  const otherTab = await secondTab(ben);
  await press(zoe, "Voice call");
  await sees(otherTab, "is calling you");
  await press(ben, "Decline");
  await sees(zoe, "The call was declined.");
  await callEnds(otherTab);

  await press(zoe, "Voice call");
  await sees(ben, "is calling you");
  await zoe.clock.fastForward(40_000);
  await sees(zoe, "No answer.");
  await callEnds(ben);

  await press(zoe, "Voice call");
  await sees(ben, "is calling you");
  await ben.clock.fastForward(45_000);
  await callEnds(ben);
  await press(zoe, "Hang up");

  await press(ben, "● Online");
  await sees(ben, "○ Offline");
  await press(zoe, "Voice call");
  await sees(zoe, /Ben.* is not online now/);
});

test("open pages get calls after the server has restarted", async (t) => {
  const { ben, zoe } = await meet(t);
  await press(zoe, "Voice call");
  await press(ben, "Decline");
  await callEnds(zoe);

  await Promise.all([ben.waitForEvent("requestfailed"), zoe.waitForEvent("requestfailed"), server.stop()]);
  await server.start();
  await press(zoe, "Voice call");
  await press(ben, "Answer");
  await Promise.all([ben, zoe].map((page) => sees(page, /^0:\d\d$/, ".qel-call")));
});

test("a shop customer joins without a form, and a removed staff member is asked to join again", async (t) => {
  const site = await newSite();
  const shopAddress = `${server.url}/api/shop/${site.id}`;
  const account = { email: "zoe@example.com", name: "Zoe Li", password };
  const customer = await apiClient(shopAddress).call("POST", "/join", account);

  const [ben, zoe] = await Promise.all([person(t, site), person(t, site)]);
  await zoe.evaluate(
    (stored) => localStorage.setItem(...stored),
    [`qel-shop:${shopAddress}`, JSON.stringify(customer)],
  );
  await toggleChat(zoe);
  await sees(zoe, "Zoe Li", ".qel-chatp header");
  await press(zoe, "Sign out");
  assert.equal(await zoe.getByPlaceholder("Your name").inputValue(), "Zoe Li");

  await join(ben, "Ben", password);
  await designer.call("DELETE", `/api/projects/${site.id}/staff/${site.benId}`);
  await ben.clock.fastForward(20_000);
  await sees(ben, "Chat with us");
});
