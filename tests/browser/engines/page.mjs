// Loads one case's sheet in the engine a game would use to read it, draws
// each frame with that engine in WebGL, reads the pixels back and compares
// them with noxatool's own export of the frame. The driver reads the outcome
// from window.noxaResult: an object with "error" when anything threw.

const params = new URLSearchParams(location.search);

async function referencePixels(url) {
  const blob = await (await fetch(url)).blob();
  // Unpremultiplied and unconverted, so the reference keeps the file's bytes.
  const bitmap = await createImageBitmap(blob, { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
  const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
  const context = canvas.getContext('2d');
  context.drawImage(bitmap, 0, 0);
  return { width: bitmap.width, height: bitmap.height, data: context.getImageData(0, 0, bitmap.width, bitmap.height).data };
}

// Engines premultiply alpha, so colour is compared where the reference is
// opaque; where it is fully transparent the engine must have drawn nothing.
function compare(reference, drawn) {
  const outcome = { opaque: 0, clear: 0, wrong: 0, first: null };
  if (drawn.width !== reference.width || drawn.height !== reference.height) {
    outcome.wrong = 1;
    outcome.first = `drawn ${drawn.width}x${drawn.height}, exported ${reference.width}x${reference.height}`;
    return outcome;
  }
  const r = reference.data, d = drawn.data;
  for (let i = 0; i < r.length; i += 4) {
    let bad = false;
    if (r[i + 3] === 255) {
      outcome.opaque++;
      bad = d[i] !== r[i] || d[i + 1] !== r[i + 1] || d[i + 2] !== r[i + 2] || d[i + 3] !== 255;
    } else if (r[i + 3] === 0) {
      outcome.clear++;
      bad = d[i + 3] !== 0;
    }
    if (bad && outcome.wrong++ === 0) {
      const p = i / 4;
      outcome.first = `pixel ${p % reference.width},${Math.floor(p / reference.width)}: exported ` +
        `${[...r.slice(i, i + 4)]}, drawn ${[...d.slice(i, i + 4)]}`;
    }
  }
  return outcome;
}

function glRendererName(gl) {
  const info = gl.getExtension('WEBGL_debug_renderer_info');
  return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER);
}

// The canvas's own pixels, top row first, read in the frame the engine has
// just finished drawing (before the page composites it).
function readCanvas(gl, width, height) {
  const bound = gl.getParameter(gl.FRAMEBUFFER_BINDING);
  gl.bindFramebuffer(gl.FRAMEBUFFER, null);
  const bottomUp = new Uint8Array(width * height * 4);
  gl.readPixels(0, gl.drawingBufferHeight - height, width, height, gl.RGBA, gl.UNSIGNED_BYTE, bottomUp);
  gl.bindFramebuffer(gl.FRAMEBUFFER, bound);
  const data = new Uint8ClampedArray(bottomUp.length);
  const row = width * 4;
  for (let y = 0; y < height; y++) data.set(bottomUp.subarray((height - 1 - y) * row, (height - y) * row), y * row);
  return { width, height, data };
}

function loadScript(url) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = url;
    script.onload = resolve;
    script.onerror = () => reject(new Error(`cannot load ${url}`));
    document.head.append(script);
  });
}

async function runPhaser(plan) {
  window.noxaStep = 'Phaser: loading';
  await loadScript('/node_modules/phaser/dist/phaser.min.js');
  const Phaser = window.Phaser;
  const key = 'sheet';
  let scene;
  const created = new Promise((resolve, reject) => {
    const game = new Phaser.Game({
      type: Phaser.AUTO,  // what a game asks for: WebGL, or canvas when WebGL is missing
      width: plan.canvas.w,
      height: plan.canvas.h,
      transparent: true,
      pixelArt: true,
      banner: false,
      audio: { noAudio: true },
      scene: {
        preload() {
          this.load.on('loaderror', (file) => reject(new Error(`Phaser could not load ${file.url}`)));
          if (plan.loader === 'atlas') this.load.atlas(key, plan.image, plan.json);
          else if (plan.loader === 'aseprite') this.load.aseprite(key, plan.image, plan.json);
          else if (plan.loader === 'multiatlas') this.load.multiatlas(key, plan.json, plan.path);
          else reject(new Error(`no Phaser loader ${plan.loader}`));
        },
        create() { scene = this; resolve(game); },
      },
    });
  });
  const game = await created;
  window.noxaStep = 'Phaser: drawing';
  const result = {
    engine: `Phaser ${Phaser.VERSION}`,
    webgl: game.renderer.type === Phaser.WEBGL,
    renderer: game.renderer.type === Phaser.WEBGL ? glRendererName(game.renderer.gl) : `the canvas renderer (type ${game.renderer.type})`,
    frames: [],
    durations: {},
    tags: [],
  };
  if (!result.webgl) return result;

  const texture = game.textures.get(key);
  for (const frame of plan.frames) {
    const known = texture.has(frame.name);
    const duration = known ? texture.get(frame.name).customData?.duration : undefined;
    if (duration !== undefined) result.durations[frame.name] = duration;
  }
  if (plan.loader === 'aseprite') {
    for (const animation of scene.anims.createFromAseprite(key)) {
      result.tags.push({
        name: animation.key,
        frames: animation.frames.map((f) => f.textureFrame),
        durations: animation.frames.map((f) => f.duration),
      });
    }
  }

  const image = scene.add.image(0, 0, key, plan.frames[0].name).setOrigin(0, 0);
  for (const frame of plan.frames) {
    if (!texture.has(frame.name)) {
      result.frames.push({ name: frame.name, missing: true });
      continue;
    }
    image.setFrame(frame.name);
    const drawn = await new Promise((resolve) => game.events.once(Phaser.Core.Events.POST_RENDER, () =>
      resolve(readCanvas(game.renderer.gl, frame.w, frame.h))));
    result.frames.push({ name: frame.name, ...compare(await referencePixels(frame.reference), drawn) });
  }
  game.destroy(true);
  return result;
}

async function runPixi(plan) {
  const PIXI = await import('/node_modules/pixi.js/dist/pixi.min.mjs');
  const app = new PIXI.Application();
  window.noxaStep = 'PixiJS: init';
  await app.init({ width: plan.canvas.w, height: plan.canvas.h, backgroundAlpha: 0, antialias: false, autoStart: false });
  document.body.append(app.canvas);
  const renderer = app.renderer;
  const webgl = renderer.type === PIXI.RendererType.WEBGL && renderer.name === 'webgl';
  const result = {
    engine: `PixiJS ${PIXI.VERSION}`,
    webgl,
    renderer: webgl ? glRendererName(renderer.gl) : `${renderer.name} (type ${renderer.type})`,
    frames: [],
    animations: {},
  };
  if (!webgl) return result;

  window.noxaStep = 'PixiJS: Assets.load';
  const sheet = await PIXI.Assets.load(plan.json);
  window.noxaStep = 'PixiJS: drawing';
  sheet.textureSource.scaleMode = 'nearest';
  const nameOf = new Map(Object.entries(sheet.textures).map(([name, texture]) => [texture, name]));
  for (const [name, textures] of Object.entries(sheet.animations ?? {})) {
    result.animations[name] = textures.map((t) => nameOf.get(t) ?? '(a texture not in the sheet)');
  }
  for (const frame of plan.frames) {
    const texture = sheet.textures[frame.name];
    if (!texture) {
      result.frames.push({ name: frame.name, missing: true });
      continue;
    }
    const sprite = new PIXI.Sprite(texture);
    const { pixels, width, height } = renderer.extract.pixels(sprite);
    sprite.destroy();
    result.frames.push({ name: frame.name, ...compare(await referencePixels(frame.reference), { width, height, data: pixels }) });
  }
  app.destroy(true);
  return result;
}

async function run() {
  const plan = await (await fetch(params.get('case'))).json();
  return plan.engine === 'pixi' ? runPixi(plan) : runPhaser(plan);
}

run().then(
  (result) => { window.noxaResult = result; },
  (error) => { window.noxaResult = { error: String(error && error.stack || error) }; });
