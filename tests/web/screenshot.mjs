// The page in each of its layouts, for the README: a desktop's screen (the
// window's own geometry), a phone upright and on its side, and a tablet,
// as chromium emulates them (touch, three device pixels to a CSS pixel),
// with a few settings touched in as a user would.
//
//   node tests/web/screenshot.mjs PAGE FOLDER
//
// writes FOLDER/screenshot-web-desktop.png, -mobile.png, -landscape.png
// and -tablet.png.
import path from "node:path";
import { DesktopViewport, launch, openCalculator } from "./browser.mjs";

const [pagePath, folder] = process.argv.slice(2);
const screens = {
  desktop: { ...DesktopViewport, deviceScaleFactor: 1 },
  mobile: { width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  landscape: { width: 740, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  tablet: { width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
};
const browser = await launch();
for (const [name, viewport] of Object.entries(screens)) {
  const { page } = await openCalculator(browser, pagePath, { viewport });
  const press = (e) => (viewport.hasTouch ? e.tap() : e.click());
  const [hour] = await page.$$("#weektimer-client .wt-group input[type=text]");
  await press(hour);
  await page.keyboard.type("7");
  for (const box of (await page.$$("#weektimer-client .wt-group input[type=checkbox]")).slice(0, 5))
    await press(box);
  await page.evaluate(() => {
    document.activeElement.blur();
    window.scrollTo(0, 0);
  });
  await page.screenshot({ path: path.join(folder, `screenshot-web-${name}.png`) });
  await page.close();
}
await browser.close();
