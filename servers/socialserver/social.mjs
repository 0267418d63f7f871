// The local social server: live events of the social side over the npm socket.io server.
// node social.mjs --port P --main-server URL --internal-key K --channel NAME
//   (the key may come from $PARDAVEL_INTERNAL_KEY instead, so that it stays off the command line)
// It keeps nothing: messages, presence and the events to deliver live in the main server, which
// checks every token, stores every message and writes every event to its outbox. Binds 127.0.0.1
// and prints "listening <port>" once it accepts connections. Tokens and message texts are never
// logged.
import { createServer } from "node:http";
import { Server } from "socket.io";

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

const port = Number(option("--port", "0"));
const mainServer = option("--main-server", "");
const internalKey = option("--internal-key", process.env.PARDAVEL_INTERNAL_KEY || "");
const channel = option("--channel", "social");
const pingInterval = Number(option("--ping-interval", "25000"));
const pingTimeout = Number(option("--ping-timeout", "20000"));
if (!mainServer || !internalKey) {
  console.error("social: --main-server and --internal-key are needed");
  process.exit(2);
}

const MaxPayloadBytes = 16 * 1024;
const log = (line) => console.log(`[social] ${line}`);

async function internal(method, path, body) {
  const reply = await fetch(new URL(path, mainServer), {
    method,
    headers: { "Content-Type": "application/json", "X-Internal-Key": internalKey },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(30000),
  });
  let json = null;
  try {
    json = await reply.json();
  } catch {
    json = null;
  }
  return { status: reply.status, json };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Retries until the main server answers (it may start after us).
async function untilAnswered(what, call) {
  for (let wait = 200; ; wait = Math.min(wait * 2, 5000)) {
    try {
      return await call();
    } catch {
      log(`main server not answering (${what}); retrying`);
      await sleep(wait);
    }
  }
}

// The JSON size of a payload, or Infinity for one that cannot be encoded.
function sizeOf(payload) {
  try {
    return Buffer.byteLength(JSON.stringify(payload) ?? "", "utf8");
  } catch {
    return Infinity;
  }
}
const isObject = (v) => v !== null && typeof v === "object" && !Array.isArray(v);

const http = createServer();
const io = new Server(http, { transports: ["websocket"], pingInterval, pingTimeout, maxHttpBufferSize: 64 * 1024 });
const nsp = io.of("/" + channel);
const room = (player) => `player:${player}`;

function notAuthorized() {
  const error = new Error("NOT AUTHORIZED");
  error.data = { code: 401, content: "token_not_valid" };
  return error;
}

// Every connection's token is checked by the main server; the player comes from its answer only.
nsp.use(async (socket, next) => {
  const token = socket.handshake.query && socket.handshake.query.token;
  if (typeof token !== "string" || token.length === 0 || token.length > 4096) return next(notAuthorized());
  await ready;  // the presence of an earlier run is cleared first
  internal("POST", "/internal/token/verify", { token }).then(
    ({ status, json }) => {
      if (status !== 200 || !isObject(json) || typeof json.id !== "number") return next(notAuthorized());
      socket.data.player = json.id;
      next();
    },
    () => {
      const error = new Error("SERVER UNAVAILABLE");
      error.data = { code: 503, content: "server_not_available" };
      next(error);
    },
  );
});

function presence(player, online) {
  internal("POST", "/internal/social/presence", { player, online }).catch(() => log(`presence of ${player} not reported`));
}

nsp.on("connection", (socket) => {
  const player = socket.data.player;
  socket.join(room(player));
  presence(player, true);
  socket.emit("connected", { data: player });
  log(`player ${player} connected`);

  // Handlers take one JSON object; anything else, or one over the cap, is dropped.
  const on = (event, handler, allowEmpty = false) =>
    socket.on(event, (payload) => {
      if (payload === undefined || payload === null) {
        if (!allowEmpty) return log(`dropped "${event}" of player ${player}: no payload`);
        payload = {};
      }
      if (!isObject(payload)) return log(`dropped "${event}" of player ${player}: not an object`);
      if (sizeOf(payload) > MaxPayloadBytes) return log(`dropped "${event}" of player ${player}: over 16 KB`);
      handler(payload);
    });

  // One connection's messages are stored one after another, so they keep the order sent, and
  // its answers follow the order of its requests.
  let chatQueue = Promise.resolve();
  on("subscribe", (payload) => {
    chatQueue = chatQueue.then(() => {
      if (payload.room === "single") return socket.emit("subscribe", { room: "single" });
      socket.emit("error", { code: "invalid_room", detail: "No such room." });
    });
  });

  on("chat", (payload) => {
    const clientId = typeof payload.client_id === "string" ? payload.client_id : undefined;
    // The sender is this connection's player, whatever the payload names.
    const body = { sender: player, recipient: payload.recipient, message: payload.message };
    if (clientId !== undefined) body.client_id = clientId;
    const stored = chatQueue.then(() => internal("POST", "/internal/social/chat", body));
    chatQueue = stored.catch(() => {});
    stored.then(
      ({ status, json }) => {
        if (status < 300) return;
        const code = isObject(json) && typeof json.code === "string" ? json.code : "error";
        const detail = isObject(json) && typeof json.detail === "string" ? json.detail : "";
        log(`chat of player ${player} refused: ${code}`);
        socket.emit("error", { code, detail, client_id: clientId ?? null });
      },
      () => socket.emit("error", { code: "server_not_available", detail: "", client_id: clientId ?? null }),
    );
  });

  on(
    "invitations",
    () => {
      internal("GET", `/internal/social/invitations?player=${player}`).then(
        ({ status, json }) => {
          if (status !== 200 || !isObject(json) || !Array.isArray(json.invitations)) return log(`invitations of player ${player} unavailable`);
          socket.emit("invitations", { invitations: json.invitations });
        },
        () => log(`invitations of player ${player} unavailable`),
      );
    },
    true,
  );

  socket.on("list_chat", () => log(`"list_chat" of player ${player} ignored`));

  socket.on("disconnect", () => {
    presence(player, false);
    log(`player ${player} disconnected`);
  });
});

// Delivers the outbox in order, from its end at start: what happened while we were down reaches
// clients through the synchronisation at their next subscription.
async function deliver() {
  let cursor = (await untilAnswered("outbox", () => internal("GET", "/internal/social/events"))).json?.cursor ?? 0;
  for (;;) {
    let reply;
    try {
      reply = await internal("GET", `/internal/social/events?after=${cursor}&wait_ms=10000`);
    } catch {
      await sleep(1000);
      continue;
    }
    if (reply.status !== 200 || !isObject(reply.json) || !Array.isArray(reply.json.events)) {
      log(`outbox unreadable (status ${reply.status})`);
      await sleep(1000);
      continue;
    }
    for (const e of reply.json.events) {
      if (!isObject(e) || typeof e.seq !== "number") continue;
      cursor = Math.max(cursor, e.seq);
      if (typeof e.player !== "number" || typeof e.event !== "string") continue;
      if (sizeOf(e.payload) > MaxPayloadBytes) {
        log(`dropped event ${e.seq} "${e.event}": over 16 KB`);
        continue;
      }
      nsp.to(room(e.player)).emit(e.event, e.payload);
    }
    if (typeof reply.json.cursor === "number") cursor = Math.max(cursor, reply.json.cursor);
  }
}

http.listen(port, "127.0.0.1", () => console.log(`listening ${http.address().port}`));
const ready = untilAnswered("presence", async () => {
  const { status } = await internal("POST", "/internal/social/presence", { clear: true });
  if (status !== 200) throw new Error(`status ${status}`);
});
await ready;
deliver();
