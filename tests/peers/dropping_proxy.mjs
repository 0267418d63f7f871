// A proxy in front of the local game server that passes HTTP and websocket traffic on unchanged,
// except that it drops the first N server messages of one match-data opcode (a lost answer).
// node dropping_proxy.mjs --target PORT --drop-op OPCODE [--count N]
// Prints "listening <port>" once it accepts connections, and "dropped <opcode>" for each message
// it dropped. Binds 127.0.0.1 only.
import { createServer, request } from "node:http";
import { WebSocket, WebSocketServer } from "ws";

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

const target = Number(option("--target", "0"));
const dropOp = String(option("--drop-op", ""));
let toDrop = Number(option("--count", "1"));

const server = createServer((req, res) => {
  const upstream = request(
    { host: "127.0.0.1", port: target, method: req.method, path: req.url, headers: req.headers },
    (reply) => {
      res.writeHead(reply.statusCode, reply.headers);
      reply.pipe(res);
    },
  );
  upstream.on("error", () => {
    res.writeHead(502);
    res.end();
  });
  req.pipe(upstream);
});

// Whether a server message is match data of the opcode to drop.
function isDropped(data, isBinary) {
  if (isBinary || toDrop <= 0) return false;
  try {
    const message = JSON.parse(data.toString());
    return message && message.match_data && String(message.match_data.op_code) === dropOp;
  } catch {
    return false;
  }
}

const sockets = new WebSocketServer({ noServer: true, perMessageDeflate: false });
server.on("upgrade", (req, socket, head) => {
  const upstream = new WebSocket(`ws://127.0.0.1:${target}${req.url}`, { perMessageDeflate: false });
  upstream.on("error", () => socket.destroy());
  upstream.on("unexpected-response", () => socket.destroy());
  upstream.on("open", () => {
    sockets.handleUpgrade(req, socket, head, (client) => {
      upstream.on("message", (data, isBinary) => {
        if (isDropped(data, isBinary)) {
          --toDrop;
          console.log(`dropped ${dropOp}`);
          return;
        }
        if (client.readyState === WebSocket.OPEN) client.send(data, { binary: isBinary });
      });
      client.on("message", (data, isBinary) => {
        if (upstream.readyState === WebSocket.OPEN) upstream.send(data, { binary: isBinary });
      });
      client.on("close", () => upstream.close());
      client.on("error", () => upstream.terminate());
      upstream.on("close", () => client.close());
    });
  });
});

server.listen(0, "127.0.0.1", () => console.log(`listening ${server.address().port}`));
process.on("SIGTERM", () => process.exit(0));
