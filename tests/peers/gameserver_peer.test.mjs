// The local game server checked by an independent peer: the official JavaScript client of
// the protocol signs in, is matched, exchanges match data and reads the match's history.
// Run: PARDAVEL_GAMESERVER_BIN=<build>/pardavel-gameserver node --test tests/peers/
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import WebSocket from "ws";
import { Client } from "@heroiclabs/nakama-js";

globalThis.WebSocket = WebSocket;

const here = dirname(fileURLToPath(import.meta.url));
const serverBin = process.env.PARDAVEL_GAMESERVER_BIN ?? join(here, "..", "..", "build", "pardavel-gameserver");
const serverKey = "peer-test-key";

function freePort() {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.once("error", reject);
    s.listen(0, "127.0.0.1", () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

async function startServer() {
  const dir = mkdtempSync(join(tmpdir(), "pv-gameserver-"));
  const port = await freePort();
  const child = spawn(serverBin, ["--port", String(port), "--db", join(dir, "game.db"), "--server-key", serverKey], {
    stdio: ["ignore", "pipe", "pipe"],
  });
  let ready = false;
  for (let i = 0; i < 100 && !ready; i++) {
    try {
      const r = await fetch(`http://127.0.0.1:${port}/healthcheck`);
      ready = r.ok;
    } catch {
      await new Promise((r) => setTimeout(r, 50));
    }
  }
  assert.ok(ready, "game server did not start");
  return {
    port,
    stop: () => {
      child.kill("SIGTERM");
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

// Collects match data per op code and resolves waits for it.
function recorder(socket) {
  const seen = [];
  const waiters = [];
  socket.onmatchdata = (m) => {
    const text = new TextDecoder().decode(m.data ?? new Uint8Array());
    seen.push({ op: m.op_code, text, sender: m.presence?.user_id ?? "" });
    for (const w of [...waiters]) w();
  };
  return {
    seen,
    waitFor(pred, what) {
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error("timed out waiting for " + what)), 5000);
        const check = () => {
          const hit = seen.find(pred);
          if (hit) {
            clearTimeout(timer);
            waiters.splice(waiters.indexOf(check), 1);
            resolve(hit);
          }
        };
        waiters.push(check);
        check();
      });
    },
  };
}

test("the official client signs in, is matched, relays match data and reads the history", async (t) => {
  const server = await startServer();
  t.after(() => server.stop());
  const client = new Client(serverKey, "127.0.0.1", String(server.port), false, 5000);

  const a = await client.authenticateDevice("peer-device-alpha", true, "alpha___x1y2z");
  const again = await client.authenticateDevice("peer-device-alpha", true, "ignored");
  assert.equal(again.user_id, a.user_id, "same device, same account");
  assert.equal(again.username, "alpha___x1y2z");
  const b = await client.authenticateDevice("peer-device-bravo", true, "bravo___q9w8e");
  assert.notEqual(a.user_id, b.user_id);
  await assert.rejects(new Client("wrong", "127.0.0.1", String(server.port)).authenticateDevice("peer-device-gamma", true));

  const sa = client.createSocket(false, false);
  const sb = client.createSocket(false, false);
  // Short heartbeat and connect timers: the client leaves both running after a disconnect.
  for (const s of [sa, sb]) s.setHeartbeatTimeoutMs(1000);
  await sa.connect(a, false, 2000);
  await sb.connect(b, false, 2000);
  const ra = recorder(sa);
  const rb = recorder(sb);

  const matched = (s) => new Promise((resolve) => (s.onmatchmakermatched = resolve));
  const ma = matched(sa);
  const mb = matched(sb);
  const query = "+properties.game:kovra +properties.matchType:7 ";
  await sa.addMatchmaker(query, 2, 2, { game: "kovra" }, { matchType: 7 });
  await sb.addMatchmaker(query, 2, 2, { game: "kovra" }, { matchType: 7 });
  const [matchA, matchB] = await Promise.all([ma, mb]);
  assert.equal(matchA.match_id, matchB.match_id);
  const matchId = matchA.match_id;

  await sa.joinMatch(matchId);
  await sb.joinMatch(matchId);
  const table = await ra.waitFor((m) => m.op === 9090 && JSON.parse(m.text).some((r) => r.user_stat === 2), "host table");
  const rows = JSON.parse(table.text);
  assert.deepEqual(rows.map((r) => r.user_username).sort(), ["alpha", "bravo"]);
  assert.equal(table.sender, "", "the table comes from the server");
  const hostRow = rows.find((r) => r.user_stat === 2);
  const [host, guest, hostRec, guestRec] =
    hostRow.user_id === a.user_id ? [sa, sb, ra, rb] : [sb, sa, rb, ra];
  const hostId = hostRow.user_id;

  await sa.sendMatchState(matchId, 142, "");
  await sb.sendMatchState(matchId, 142, "");
  await ra.waitFor((m) => m.op === 143, "start on a");
  await rb.waitFor((m) => m.op === 143, "start on b");

  // A command from the guest is not the host's to send; the player message after it is.
  await guest.sendMatchState(matchId, 5, '{"forged":true}');
  await guest.sendMatchState(matchId, 32, '{"message":"to host"}');
  await hostRec.waitFor((m) => m.op === 32, "player message at the host");
  assert.ok(!hostRec.seen.some((m) => m.op === 5), "forged command was relayed");

  await host.sendMatchState(matchId, 1, '{"step":1}');
  await host.sendMatchState(matchId, 2, '{"step":2}');
  const relayed = await guestRec.waitFor((m) => m.op === 2, "second command");
  assert.equal(relayed.sender, hostId);
  assert.equal(guestRec.seen.find((m) => m.op === 1).text, '{"step":1}');

  const history = await client.listStorageObjects(a, matchId, undefined, 100);
  assert.deepEqual(history.objects.map((o) => o.value.data), ['{"step":1}', '{"step":2}']);

  const time = await sa.rpc("get_utc_time", "");
  const raw = JSON.parse(time.payload).raw_time;
  assert.ok(Math.abs(raw - Date.now() / 1000) < 60);

  sa.disconnect(false);
  sb.disconnect(false);
});
