// A local in-match chat server on the npm socket.io server, for tests and local play.
// node chat_server.mjs --port P (--players JSON | --main-server URL --internal-key K) [--ping-interval MS]
//                      [--ping-timeout MS] [--test-events]
//   --players: {"<access token>": {"id": <main-server id>, "profile_name": "...", "avatar": "..."}}
//   --main-server: each connection's token is checked with the main server's POST /internal/token/verify
//   (the key from --internal-key, or $PARDAVEL_INTERNAL_KEY so that it stays off the command line).
// Prints "listening <port>" once it accepts connections. Binds 127.0.0.1 only.
import { createServer } from "node:http";
import { randomUUID } from "node:crypto";
import { Server } from "socket.io";

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

const port = Number(option("--port", "0"));
const players = JSON.parse(option("--players", "{}"));
const mainServer = option("--main-server", "");
const internalKey = option("--internal-key", process.env.PARDAVEL_INTERNAL_KEY || "");
if (mainServer && !internalKey) {
  console.error("chat_server: --main-server needs --internal-key");
  process.exit(2);
}

// The player of a token by the main server's word; null when refused or unreachable.
async function verify(token) {
  try {
    const reply = await fetch(new URL("/internal/token/verify", mainServer), {
      method: "POST",
      headers: { "Content-Type": "application/json", "X-Internal-Key": internalKey },
      body: JSON.stringify({ token }),
      signal: AbortSignal.timeout(5000),
    });
    if (reply.status !== 200) return null;
    const p = await reply.json();
    if (!p || typeof p.id !== "number") return null;
    const avatar = p.avatar && typeof p.avatar.current === "string" ? p.avatar.current : "";
    return { id: p.id, profile_name: typeof p.profile_name === "string" ? p.profile_name : "", avatar };
  } catch {
    return null;
  }
}
const pingInterval = Number(option("--ping-interval", "25000"));
const pingTimeout = Number(option("--ping-timeout", "20000"));
const testEvents = process.argv.includes("--test-events");

const http = createServer();
const io = new Server(http, { transports: ["websocket"], pingInterval, pingTimeout, maxHttpBufferSize: 64 * 1024 });

// Only a known access token may connect; the player's identity comes from it, never from the client.
io.use((socket, next) => {
  const token = socket.handshake.auth && socket.handshake.auth.token;
  if (typeof token !== "string" || token.length === 0 || token.length > 4096) return next(new Error("unauthorized"));
  if (mainServer) {
    verify(token).then((player) => {
      if (!player) return next(new Error("unauthorized"));
      socket.data.player = player;
      next();
    });
    return;
  }
  const player = Object.hasOwn(players, token) ? players[token] : undefined;
  if (!player) return next(new Error("unauthorized"));
  socket.data.player = player;
  next();
});

const isText = (v) => typeof v === "string" && v.length > 0 && v.length <= 4096;

io.on("connection", (socket) => {
  const player = socket.data.player;
  socket.data.matches = new Set();

  socket.on("join_match", (arg) => {
    if (!arg || !isText(arg.match_uuid)) return;
    socket.join(`match:${arg.match_uuid}`);
    socket.data.matches.add(arg.match_uuid);
  });

  socket.on("chat", (arg) => {
    if (!arg || !isText(arg.match_uuid) || !isText(arg.message)) return;
    if (!socket.data.matches.has(arg.match_uuid)) return; // not joined: nobody hears it
    io.to(`match:${arg.match_uuid}`).emit("in_game_chat", {
      id: randomUUID(),
      message: arg.message,
      date: new Date().toISOString(),
      sender: { profile_name: player.profile_name, id: player.id, avatar: { current: player.avatar ?? "" } },
      match: arg.match_uuid,
    });
  });

  if (testEvents) {
    // Probes of the client: acknowledgements both ways and a disconnect by the server.
    socket.on("echo", (...args) => {
      const ack = typeof args[args.length - 1] === "function" ? args.pop() : null;
      if (ack) ack(...args);
      else socket.emit("echoed", ...args);
    });
    socket.on("ask", async (question) => {
      try {
        const reply = await socket.timeout(5000).emitWithAck("question", question);
        socket.emit("answer", reply);
      } catch {
        socket.emit("answer", "no reply");
      }
    });
    socket.on("whoami", (ack) => typeof ack === "function" && ack({ id: player.id, sid: socket.id }));
    socket.on("kick", () => socket.disconnect(true));
  }
});

http.listen(port, "127.0.0.1", () => {
  console.log(`listening ${http.address().port}`);
});

const stop = () => io.close(() => process.exit(0));
process.on("SIGTERM", stop);
process.on("SIGINT", stop);
