// The page on a phone, for the README: 390 × 844 CSS pixels, touch, as
// chromium emulates a phone of that size.
//
//   node tests/web/screenshot.mjs PAGE OUT.png
import { KnownDevices } from "puppeteer-core";
import { launch, openCalculator } from "./browser.mjs";

const [pagePath, out] = process.argv.slice(2);
const browser = await launch();
const { page } = await openCalculator(browser, pagePath, { mobile: KnownDevices["iPhone 12 Pro"] });
// A few settings, touched in as a user on the phone would.
await page.tap('#weektimer-client .wt-group input[type=text]');
await page.keyboard.type("7");
for (const box of (await page.$$("#weektimer-client .wt-group input[type=checkbox]")).slice(0, 5))
  await box.tap();
await page.screenshot({ path: out });
await browser.close();
