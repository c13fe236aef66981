// The start, connect and lock pages of a copy, with a second real server as its cloud.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { after, test } from "node:test";

import { launchBrowser, openPage } from "../support/browser.mjs";
import { password, startServer } from "../support/server.mjs";

const browser = await launchBrowser();
after(() => browser.close());

const languages = {
  "en-US": {
    online: "Work online",
    offline: "Work on this computer",
    name: "Name",
    password: "Password",
    copy: "Copy to this computer",
    signInAgain: "Sign in again",
    goOn: "Go on",
    needsInternet: "Quenro needs the internet",
    instead: "Work online instead",
  },
  "zh-CN": {
    online: "在线工作",
    offline: "在这台电脑上工作",
    name: "名字",
    password: "密码",
    copy: "复制到这台电脑",
    signInAgain: "请重新登录",
    goOn: "继续",
    needsInternet: "Quenro 需要联网",
    instead: "改为在线工作",
  },
};

for (const [locale, words] of Object.entries(languages)) {
  test(`a desktop copy is connected, locked and opened again in ${locale}`, async (t) => {
    const cloud = await startServer();
    const copy = await startServer({ environment: { QUENRO_CLOUD: cloud.url } });
    t.after(() => Promise.all([cloud.stop(), copy.stop()]));
    const { page } = await openPage(browser, { locale });
    await page.clock.install();
    const press = (name) => page.getByRole("button", { name }).click();
    const editorOpens = () => page.getByRole("button", { name: "Sign out" }).waitFor();

    await page.goto(copy.url);
    await press(words.offline);
    await page.getByLabel(words.name).fill("admin");
    assert.equal(await page.locator("[name=code], #g").count(), 0);
    await page.getByLabel(words.password).fill("wrong");
    await press(words.copy);
    await page.getByText("That name or password isn't right.").waitFor();
    await page.getByLabel(words.password).fill(password);
    await press(words.copy);
    await editorOpens();
    assert.equal(page.url(), `${copy.url}/sites/admin/app`);

    await Promise.all([cloud.stop(), copy.stop()]);
    execFileSync("sqlite3", [join(cloud.data, "quenro.db"), "DELETE FROM sessions"]);
    await copy.start();
    await page.reload();
    await page.getByRole("heading", { name: words.needsInternet }).waitFor();

    await cloud.start();
    await page.clock.runFor(5000);
    await page.getByRole("heading", { name: words.signInAgain }).waitFor();
    assert.equal(await page.getByRole("link", { name: words.instead }).getAttribute("href"), "/start");
    await page.getByPlaceholder(words.password).fill(password);
    await press(words.goOn);
    await editorOpens();

    await page.goto(`${copy.url}/start`);
    assert.match(await page.locator(".choice.on").innerText(), new RegExp(words.offline));
    await press(words.online);
    await page.waitForURL((url) => url.origin === cloud.url && url.searchParams.get("desktop") === copy.url);
  });
}
