// A minimal relay of relayed matches on the `ws` package: the yardstick for the game server's
// relay in bench/relay/run. It speaks only what the load generator uses, in the game
// server's envelope shapes: device sign-in, the realtime socket at /ws, match_create,
// match_join, match_leave and match_data_send (relayed to the other members as match_data).
//
// There is no authentication: the sign-in endpoint hands out an opaque token without
// checking the server key and the socket accepts any token. It exists so that the load
// generator runs the very same steps against both servers.
//
// Usage: node bench/relay/node_relay.mjs [--port P] [--address A]   (port 0: a free one)
import { createRequire } from "node:module";
import { createServer } from "node:http";
import { randomUUID } from "node:crypto";
import { fileURLToPath } from "node:url";
import { dirname, join } from "node:path";

// The test peers' install holds the package; resolve it from there.
const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "..", "..", "tests", "peers", "package.json"));
const { WebSocketServer } = require("ws");

let port = 0;
let address = "127.0.0.1";
for (let i = 2; i < process.argv.length; i++) {
  const arg = process.argv[i];
  const value = process.argv[++i];
  if (arg === "--port" && value !== undefined) port = Number(value);
  else if (arg === "--address" && value !== undefined) address = value;
  else {
    console.error("usage: node_relay.mjs [--port P] [--address A]");
    process.exit(2);
  }
}

const maxMessageSize = 1 << 20;
const sessions = new Map(); // session id -> { ws, presence, matches:Set }
const matches = new Map(); // match id -> Map(session id -> session)

function reply(session, cid, body) {
  if (cid === undefined) return;
  session.ws.send(JSON.stringify({ cid, ...body }));
}

function replyError(session, cid, code, message) {
  const envelope = cid === undefined ? {} : { cid };
  envelope.error = { code, message };
  session.ws.send(JSON.stringify(envelope));
}

function matchJson(id, members, self) {
  const presences = [];
  for (const m of members.values()) if (m !== self) presences.push(m.presence);
  return { match_id: id, authoritative: false, label: "", size: members.size, presences, self: self.presence };
}

function leave(session, id) {
  const members = matches.get(id);
  session.matches.delete(id);
  if (!members || !members.delete(session.presence.session_id)) return;
  const event = JSON.stringify({ match_presence_event: { match_id: id, leaves: [session.presence] } });
  for (const m of members.values()) m.ws.send(event);
  if (members.size === 0) matches.delete(id);
}

function onEnvelope(session, text) {
  let envelope;
  try {
    envelope = JSON.parse(text);
  } catch {
    envelope = null;
  }
  if (!envelope || typeof envelope !== "object" || Array.isArray(envelope)) {
    console.error(`node-relay: dropped malformed envelope from ${session.presence.session_id}`);
    return replyError(session, undefined, 1, "Unrecognized message.");
  }
  const cid = typeof envelope.cid === "string" || typeof envelope.cid === "number" ? String(envelope.cid) : undefined;

  if (envelope.match_data_send) {
    const body = envelope.match_data_send;
    const members = matches.get(body.match_id);
    if (!members || !session.matches.has(body.match_id)) return;
    const data = {
      match_id: body.match_id,
      presence: session.presence,
      op_code: String(body.op_code),
    };
    if (typeof body.data === "string" && body.data.length > 0) data.data = body.data;
    data.reliable = true;
    const out = JSON.stringify({ match_data: data });
    // An empty presence list means the whole match; the sender never gets its own message.
    const targets = Array.isArray(body.presences) && body.presences.length > 0 ? body.presences : null;
    for (const m of members.values()) {
      if (m === session) continue;
      if (targets && !targets.some((t) => t && t.user_id === m.presence.user_id)) continue;
      m.ws.send(out);
    }
    return;
  }
  if (envelope.match_create) {
    const id = `${randomUUID()}.node-relay`;
    const members = new Map([[session.presence.session_id, session]]);
    matches.set(id, members);
    session.matches.add(id);
    return reply(session, cid, { match: matchJson(id, members, session) });
  }
  if (envelope.match_join) {
    const id = envelope.match_join.match_id;
    const members = typeof id === "string" ? matches.get(id) : undefined;
    if (!members) return replyError(session, cid, 4, "Match not found");
    if (!members.has(session.presence.session_id)) {
      const event = JSON.stringify({ match_presence_event: { match_id: id, joins: [session.presence] } });
      for (const m of members.values()) m.ws.send(event);
      members.set(session.presence.session_id, session);
      session.matches.add(id);
    }
    return reply(session, cid, { match: matchJson(id, members, session) });
  }
  if (envelope.match_leave) {
    const id = envelope.match_leave.match_id;
    if (!session.matches.has(id)) return replyError(session, cid, 4, "Match not found");
    leave(session, id);
    return reply(session, cid, {});
  }
  if (envelope.ping) return reply(session, cid, { pong: {} });
  console.error(`node-relay: dropped unrecognized envelope from ${session.presence.session_id}`);
  replyError(session, cid, 1, "Unrecognized message.");
}

const http = createServer((req, res) => {
  const path = (req.url ?? "").split("?")[0];
  const send = (status, body) => {
    const text = JSON.stringify(body);
    res.writeHead(status, { "Content-Type": "application/json", "Content-Length": Buffer.byteLength(text) });
    res.end(text);
  };
  if (req.method === "POST" && path === "/v2/account/authenticate/device") {
    let size = 0;
    req.on("data", (chunk) => {
      size += chunk.length;
      if (size > maxMessageSize) req.destroy();
    });
    req.on("end", () => send(200, { created: true, token: randomUUID(), refresh_token: randomUUID() }));
    return;
  }
  if (path === "/healthcheck") return send(200, {});
  send(404, { error: "Not found", code: 5, message: "Not found" });
});

const wss = new WebSocketServer({ server: http, path: "/ws", perMessageDeflate: false, maxPayload: maxMessageSize });
let nextUser = 1;
wss.on("connection", (ws) => {
  const n = nextUser++;
  const session = {
    ws,
    presence: { user_id: randomUUID(), session_id: randomUUID(), username: `user${n}` },
    matches: new Set(),
  };
  sessions.set(session.presence.session_id, session);
  ws.on("message", (raw, isBinary) => {
    if (isBinary) return;
    onEnvelope(session, raw.toString());
  });
  ws.on("error", (e) => console.error(`node-relay: socket error: ${e.message}`));
  ws.on("close", () => {
    for (const id of [...session.matches]) leave(session, id);
    sessions.delete(session.presence.session_id);
  });
});

http.listen(port, address, () => {
  console.log(`node relay listening on ${address}:${http.address().port}`);
});
for (const signal of ["SIGINT", "SIGTERM"]) process.on(signal, () => process.exit(0));
