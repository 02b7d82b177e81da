'use strict';
// The game as an app a phone installs: the manifest has its id, description, maskable icons and a phone's and a desktop's
// screenshots, each image of the size it claims; the iPhone's home-screen icon
// (apple-touch-icon) is 180 × 180 and opaque, as the maskable icons are to their corners;
// the page describes itself for search engines; and the offline cache holds every image
// the manifest and the page name, so the installed app shows them offline. Where the engine
// says (Chromium, over the DevTools protocol), it finds nothing in the way of installing.
const {check, runBrowserTest, sceneFrames} = require('./support');
const {waitUntilControlled} = require('./site_version');

const second = 1767225600;

// Every image the page and its manifest name, loaded in the page: its size, whether any
// pixel is less than opaque, and whether the offline cache holds it.
function describeImages() {
  return (async () => {
    const manifestUrl = new URL(document.querySelector('link[rel="manifest"]').href);
    const manifest = await (await fetch(manifestUrl)).json();
    const touchIcon = document.querySelector('link[rel="apple-touch-icon"]');
    const images = [
      ...manifest.icons.map(i => ({...i, kind: `icon (${i.purpose})`})),
      ...manifest.screenshots.map(s => ({...s, kind: `screenshot (${s.form_factor})`})),
      ...(touchIcon ? [{src: touchIcon.getAttribute('href'), sizes: '180x180', kind: 'apple-touch-icon'}] : []),
    ];
    for (const image of images) {
      const url = new URL(image.src, image.kind === 'apple-touch-icon' ? location.href : manifestUrl);
      const element = new Image();
      element.src = url.href;
      try {
        await element.decode();
      } catch (error) {
        image.failed = String(error);
        continue;
      }
      image.width = element.naturalWidth;
      image.height = element.naturalHeight;
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(element, 0, 0);
      const pixels = context.getImageData(0, 0, image.width, image.height).data;
      image.translucent = 0;
      for (let i = 3; i < pixels.length; i += 4) image.translucent += pixels[i] < 255;
      image.cached = Boolean(await caches.match(url.href));
    }
    const description = document.querySelector('meta[name="description"]');
    return {manifest, images, description: description && description.content};
  })();
}

runBrowserTest('install', async (test) => {
  const frames = sceneFrames(test, second);
  const server = await test.serve();
  const browser = await test.launch();
  const game = await test.newGamePage(browser, 'install', {second});
  await game.open(server.url);
  await game.waitForTitle(frames.title);
  await waitUntilControlled(game);

  if (test.engine.offers('installability')) {
    const protocol = await game.page.createCDPSession();
    const {installabilityErrors} = await protocol.send('Page.getInstallabilityErrors');
    check(
        installabilityErrors.length === 0,
        `the browser would not install the game: ${JSON.stringify(installabilityErrors)}`);
    const {errors} = await protocol.send('Page.getAppManifest');
    check(errors.length === 0, `the browser reads the manifest with errors: ${JSON.stringify(errors)}`);
  }

  const {manifest, images, description} = await game.page.evaluate(describeImages);
  check(manifest.id, 'the manifest has no id');
  check(manifest.description, 'the manifest has no description');
  check(description, 'the page has no <meta name="description">');
  const factors = manifest.screenshots.map(s => s.form_factor).sort().join(',');
  check(factors === 'narrow,wide', `the manifest's screenshots are for ${factors}, not a phone and a desktop`);
  check(
      manifest.icons.some(i => i.purpose === 'maskable' && parseInt(i.sizes, 10) >= 192),
      'the manifest has no maskable icon of a launcher\'s 192 pixels');
  check(images.some(i => i.kind === 'apple-touch-icon'), 'the page names no apple-touch-icon');
  for (const image of images) {
    const what = `${image.kind} ${image.src}`;
    check(!image.failed, `${what} did not load: ${image.failed}`);
    if (image.sizes !== 'any') {
      check(
          `${image.width}x${image.height}` === image.sizes,
          `${what} is ${image.width}×${image.height}, not the ${image.sizes} it claims`);
    }
    const opaque = image.kind === 'apple-touch-icon' || image.purpose === 'maskable';
    check(!opaque || image.translucent === 0, `${what} has ${image.translucent} pixels less than opaque`);
    check(image.cached, `the offline cache does not hold ${what}`);
  }
});
