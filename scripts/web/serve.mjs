// Serves the web build's site/ folder. On loopback by default; with --https (and --host for the
// network) over TLS, which a phone needs for motion, full screen, offline play and the store.
//   node scripts/web/serve.mjs [--root DIR] [--host ADDR] [--port N] [--https] [--cert F --key F]
//   [--extra URLPATH=DIR ...]   more folders, e.g. input scripts for tests
import http from 'node:http';
import https from 'node:https';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import os from 'node:os';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

export function handler(root, extra = {}) {
  return (req, res) => {
    let url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    let base = root;
    for (const [prefix, dir] of Object.entries(extra))
      if (url.startsWith(prefix + '/')) { base = dir; url = url.slice(prefix.length); break; }
    if (url.endsWith('/')) url += 'index.html';
    const file = path.join(base, path.normalize(url));
    if (!file.startsWith(path.resolve(base) + path.sep)) { res.writeHead(403); res.end(); return; }
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404); res.end('not found'); return; }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache' });
      res.end(data);
    });
  };
}

// A self-signed certificate, made once and kept: the phone is told to trust it once.
function selfSigned(host) {
  const dir = path.join(process.env.XDG_CACHE_HOME || path.join(os.homedir(), '.cache'), 'stagerush', 'web-cert');
  const cert = path.join(dir, 'cert.pem'), key = path.join(dir, 'key.pem');
  if (!fs.existsSync(cert)) {
    fs.mkdirSync(dir, { recursive: true });
    execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '825', '-subj', '/CN=Stage Rush',
      '-addext', `subjectAltName=IP:${host === '0.0.0.0' ? '127.0.0.1' : host},DNS:localhost`, '-keyout', key, '-out', cert],
      { stdio: 'ignore' });
  }
  return { cert: fs.readFileSync(cert), key: fs.readFileSync(key) };
}

export function serve({ root, host = '127.0.0.1', port = 8080, tls = null, extra = {} }) {
  const h = handler(path.resolve(root), extra);
  const server = tls ? https.createServer(tls, h) : http.createServer(h);
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const a = process.argv.slice(2);
  const opt = (name, dflt) => { const i = a.indexOf(name); return i >= 0 ? a[i + 1] : dflt; };
  const root = opt('--root', 'build-web/site');
  const host = opt('--host', '127.0.0.1');
  const port = Number(opt('--port', '8080'));
  const extra = {};
  a.forEach((v, i) => { if (v === '--extra') { const [p, d] = a[i + 1].split('='); extra[p] = path.resolve(d); } });
  let tls = null;
  if (a.includes('--https'))
    tls = opt('--cert') ? { cert: fs.readFileSync(opt('--cert')), key: fs.readFileSync(opt('--key')) } : selfSigned(host);
  const server = await serve({ root, host, port, tls, extra });
  const scheme = tls ? 'https' : 'http';
  console.log(`Stage Rush is served at ${scheme}://${host === '0.0.0.0' ? 'THIS-MACHINE-ADDRESS' : host}:${server.address().port}/`);
  if (host === '0.0.0.0') {
    for (const list of Object.values(os.networkInterfaces()))
      for (const n of list || []) if (n.family === 'IPv4' && !n.internal) console.log(`  on this network: ${scheme}://${n.address}:${server.address().port}/`);
  }
  console.log('Ctrl+C stops it.');
}
