// The phone's side of a Tinkerfell controller: joins the game's phone room over a WebSocket
// and sends the whole state of the controller, as a mouse would report it, while it changes.
"use strict";

(function () {
  const StoredController = "tinkerfell.controller"; // sessionStorage: survives a reload
  const StoredSensitivity = "tinkerfell.sensitivity"; // localStorage: kept for next time

  const SendEvery = 16; // ms: about 60 messages a second while anything changes
  const KeepAliveEvery = 500; // ms
  const RetryEvery = 1000; // ms
  const Grace = 30000; // ms the game keeps a lost phone's robot
  // The game's turret fires on 30 counts within one step: a drag never moves more than this
  // in one message, so rolling cannot fire by accident; a flick is twice the threshold.
  const LongestDragStep = 20;
  const FlickCounts = 60;
  const FlickDistance = 40; // CSS px
  const FlickTime = 250; // ms
  const Button = { fold: 1, charge: 2, pause: 4 };

  const Words = {
    code: "Wrong code — look at the game's screen",
    wait: (seconds) => "Too many wrong codes — wait " + seconds + " s",
    full: "The game is full (8 phones)",
    ticket: "This robot has left — join again",
    lost: "connection lost — reconnecting",
    bye: "The game closed its phone room",
    unreachable: "The game's phone room is not open",
    waiting: "Roll sideways to join",
  };

  const $ = (id) => document.getElementById(id);
  const joinScreen = $("join-screen");
  const padScreen = $("pad-screen");
  const joinMessage = $("join-message");
  const padMessage = $("pad-message");
  const codeField = $("code");
  const nameField = $("name");
  const joinButton = $("join");
  const sensitivityField = $("sensitivity");

  let socket = null;
  // Once welcomed: { ticket, ordinal, sequence, x, y, at }; x and y are the totals sent so far.
  let controller = null;
  let answered = false; // the current connection has had an answer to its first word
  let lostSince = 0; // when the connection dropped; 0 while connected
  let retry = 0;
  let roomClosed = false;

  let held = 0; // buttons held now
  let pressedSinceSent = 0; // pressed and perhaps let go already: each press is sent once
  let sentButtons = 0;
  let dragX = 0; // drag motion not sent yet, in counts
  let dragY = 0;
  const flicks = []; // each goes in a message of its own
  let lastSent = 0;
  let sensitivity = 1;

  // ---- the controller's state on the wire --------------------------------------------------

  function connected() {
    return socket !== null && socket.readyState === WebSocket.OPEN;
  }

  // The drag part of the next message: whole counts, at most LongestDragStep long; motion
  // beyond that is dropped rather than sent late.
  function takeDrag() {
    let dx = Math.trunc(dragX);
    let dy = Math.trunc(dragY);
    const length = Math.hypot(dx, dy);
    if (length > LongestDragStep) {
      dx = Math.trunc((dx * LongestDragStep) / length);
      dy = Math.trunc((dy * LongestDragStep) / length);
      dragX = 0;
      dragY = 0;
    } else {
      dragX -= dx;
      dragY -= dy;
    }
    return [dx, dy];
  }

  function sendState() {
    if (!controller || !connected() || lostSince) {
      return;
    }
    const now = performance.now();
    const [dx, dy] = flicks.length ? flicks.shift() : takeDrag();
    const buttons = held | pressedSinceSent;
    const changed = dx !== 0 || dy !== 0 || buttons !== sentButtons;
    if (!changed && now - lastSent < KeepAliveEvery) {
      return;
    }
    pressedSinceSent = 0;
    controller.sequence += 1;
    controller.x = (controller.x + dx) | 0;
    controller.y = (controller.y + dy) | 0;
    socket.send("s " + controller.sequence + " " + controller.x + " " + controller.y + " " + buttons);
    sentButtons = buttons;
    lastSent = now;
    remember();
  }

  function remember() {
    controller.at = Date.now();
    try {
      sessionStorage.setItem(StoredController, JSON.stringify(controller));
    } catch (e) {
      // Private browsing may refuse storage: a reload then starts afresh.
    }
  }

  function forget() {
    controller = null;
    try {
      sessionStorage.removeItem(StoredController);
    } catch (e) {
      // Nothing was stored.
    }
  }

  function stored() {
    try {
      const kept = JSON.parse(sessionStorage.getItem(StoredController) || "null");
      if (kept && /^[0-9a-f]{32}$/.test(kept.ticket) && Date.now() - kept.at < Grace) {
        return kept;
      }
    } catch (e) {
      // A damaged entry is as good as none.
    }
    return null;
  }

  function letGo() {
    held = 0;
    pressedSinceSent = 0;
    sentButtons = 0;
    dragX = 0;
    dragY = 0;
    flicks.length = 0;
    document.querySelectorAll(".held, .touched").forEach((e) => e.classList.remove("held", "touched"));
  }

  // ---- the connection ------------------------------------------------------------------------

  function connect(firstWords) {
    const mine = new WebSocket("ws://" + location.host + "/play");
    socket = mine;
    answered = false;
    mine.onopen = () => mine.send(firstWords);
    mine.onmessage = (event) => {
      if (mine === socket) {
        hear(String(event.data));
      }
    };
    mine.onclose = () => {
      if (mine === socket) {
        dropped();
      }
    };
  }

  function hear(text) {
    const words = text.split(" ");
    answered = true;
    switch (words[0]) {
      case "welcome":
        welcomed(words[1], words[2], words[3]);
        break;
      case "colour":
        paint(words[1]);
        break;
      case "refused":
        refused(words[1], words[2]);
        break;
      case "bye":
        closedByGame();
        break;
    }
  }

  function welcomed(ticket, ordinal, colour) {
    const back = controller !== null;
    if (!back) {
      controller = { ticket: ticket, ordinal: ordinal, sequence: 0, x: 0, y: 0, at: 0 };
      letGo();
    }
    controller.ticket = ticket;
    controller.ordinal = ordinal;
    remember();
    lostSince = 0;
    clearTimeout(retry);
    const name = nameField.value.trim();
    $("phone-label").textContent = name || "Phone " + ordinal;
    $("phone-number").textContent = name ? "Phone " + ordinal : "";
    paint(colour);
    showPad();
    lastSent = 0; // tell the game where things stand at once
  }

  function refused(why, seconds) {
    const words =
      why === "code" ? Words.code
      : why === "wait" ? Words.wait(seconds)
      : why === "full" ? Words.full
      : Words.ticket;
    if (why === "ticket") {
      forget();
      lostSince = 0;
      clearTimeout(retry);
    }
    showJoin(words);
    // The game hangs up after a refusal; that is no lost connection.
    socket = null;
  }

  function closedByGame() {
    roomClosed = true;
    forget();
    clearTimeout(retry);
    socket = null;
    showJoin(Words.bye);
  }

  function dropped() {
    socket = null;
    if (roomClosed) {
      return;
    }
    if (!controller) {
      if (!answered) {
        showJoin(Words.unreachable);
      }
      return;
    }
    letGo();
    const now = Date.now();
    if (!lostSince) {
      lostSince = now;
    }
    if (now - lostSince >= Grace) {
      forget();
      lostSince = 0;
      showJoin(Words.ticket);
      return;
    }
    showPadMessage(Words.lost);
    clearTimeout(retry);
    retry = setTimeout(() => connect("back " + controller.ticket), RetryEvery);
  }

  // ---- the screens ---------------------------------------------------------------------------

  function showJoin(message) {
    padScreen.hidden = true;
    joinScreen.hidden = false;
    joinMessage.textContent = message || "";
    joinButton.disabled = false;
  }

  function showPad() {
    joinScreen.hidden = true;
    padScreen.hidden = false;
    padMessage.hidden = true;
    keepAwake();
  }

  function showPadMessage(text) {
    joinScreen.hidden = true;
    padScreen.hidden = false;
    padMessage.querySelector("p").textContent = text;
    padMessage.hidden = false;
  }

  // The controller takes its robot's colour; a neutral one and a hint until it has a robot.
  function paint(colour) {
    const robot = /^#[0-9a-f]{6}$/i.test(colour || "") ? colour : null;
    const style = document.documentElement.style;
    if (robot) {
      style.setProperty("--robot", robot);
      style.setProperty("--ink", dark(robot) ? "#f4f6fb" : "#14171f");
    } else {
      style.removeProperty("--robot");
      style.removeProperty("--ink");
    }
    $("pad-hint").hidden = robot !== null;
    padScreen.dataset.colour = robot || "none";
  }

  function dark(colour) {
    const value = parseInt(colour.slice(1), 16);
    const r = (value >> 16) & 255;
    const g = (value >> 8) & 255;
    const b = value & 255;
    return 0.299 * r + 0.587 * g + 0.114 * b < 150;
  }

  // ---- the screen stays on while playing -----------------------------------------------------

  let wakeLock = null;
  async function keepAwake() {
    if (!("wakeLock" in navigator) || wakeLock || document.visibilityState !== "visible") {
      return;
    }
    try {
      wakeLock = await navigator.wakeLock.request("screen");
      wakeLock.addEventListener("release", () => {
        wakeLock = null;
      });
    } catch (e) {
      wakeLock = null; // refused (battery saver, no secure context): the phone may dim
    }
  }
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "visible" && !padScreen.hidden) {
      keepAwake();
    }
  });

  function buzz(ms) {
    if (navigator.vibrate) {
      navigator.vibrate(ms);
    }
  }

  // ---- the hands -----------------------------------------------------------------------------

  // The left half: the finger's motion in CSS pixels, times the sensitivity, becomes counts.
  function watchDrag(area) {
    let finger = null;
    let lastX = 0;
    let lastY = 0;
    area.addEventListener("pointerdown", (event) => {
      if (finger !== null) {
        return;
      }
      finger = event.pointerId;
      lastX = event.clientX;
      lastY = event.clientY;
      area.setPointerCapture(event.pointerId);
      area.classList.add("touched");
      event.preventDefault();
    });
    area.addEventListener("pointermove", (event) => {
      if (event.pointerId !== finger) {
        return;
      }
      dragX += (event.clientX - lastX) * sensitivity;
      dragY += (event.clientY - lastY) * sensitivity;
      lastX = event.clientX;
      lastY = event.clientY;
      event.preventDefault();
    });
    const lift = (event) => {
      if (event.pointerId === finger) {
        finger = null;
        area.classList.remove("touched");
      }
    };
    area.addEventListener("pointerup", lift);
    area.addEventListener("pointercancel", lift);
  }

  // The right half: a quick swipe is one flick in its direction, whatever its length.
  function watchSwipes(area) {
    const swipes = new Map(); // by finger: where and when it came down
    const flickIfQuick = (event) => {
      const swipe = swipes.get(event.pointerId);
      if (!swipe || swipe.flicked) {
        return;
      }
      const dx = event.clientX - swipe.x;
      const dy = event.clientY - swipe.y;
      const distance = Math.hypot(dx, dy);
      if (distance >= FlickDistance && event.timeStamp - swipe.t <= FlickTime) {
        swipe.flicked = true;
        flicks.push([Math.round((dx * FlickCounts) / distance), Math.round((dy * FlickCounts) / distance)]);
        area.classList.add("flicked");
        setTimeout(() => area.classList.remove("flicked"), 120);
        buzz(25);
      }
    };
    area.addEventListener("pointerdown", (event) => {
      swipes.set(event.pointerId, { x: event.clientX, y: event.clientY, t: event.timeStamp, flicked: false });
      area.setPointerCapture(event.pointerId);
      event.preventDefault();
    });
    area.addEventListener("pointermove", flickIfQuick);
    const lift = (event) => {
      flickIfQuick(event);
      swipes.delete(event.pointerId);
    };
    area.addEventListener("pointerup", lift);
    area.addEventListener("pointercancel", (event) => swipes.delete(event.pointerId));
  }

  // A button of the controller is pressed while a finger holds it.
  function watchButton(element, bit, buzzMs) {
    const fingers = new Set();
    element.addEventListener("pointerdown", (event) => {
      fingers.add(event.pointerId);
      element.setPointerCapture(event.pointerId);
      held |= bit;
      pressedSinceSent |= bit;
      element.classList.add("held");
      if (buzzMs) {
        buzz(buzzMs);
      }
      event.preventDefault();
    });
    const lift = (event) => {
      fingers.delete(event.pointerId);
      if (fingers.size === 0) {
        held &= ~bit;
        element.classList.remove("held");
      }
    };
    element.addEventListener("pointerup", lift);
    element.addEventListener("pointercancel", lift);
  }

  // ---- starting up ---------------------------------------------------------------------------

  function setSensitivity(value) {
    sensitivity = Math.min(3, Math.max(0.5, Number(value) || 1));
    sensitivityField.value = String(sensitivity);
    $("sensitivity-value").textContent = sensitivity.toFixed(1);
  }

  function cleanName(text) {
    // The game takes up to 16 characters without control characters.
    return Array.from(text.replace(/[\u0000-\u001f\u007f-\u009f]/g, "").trim())
      .slice(0, 16)
      .join("")
      .trim();
  }

  $("join-form").addEventListener("submit", (event) => {
    event.preventDefault();
    const code = codeField.value.trim();
    if (!/^[0-9]{4}$/.test(code)) {
      showJoin(Words.code);
      return;
    }
    const name = cleanName(nameField.value);
    nameField.value = name;
    roomClosed = false;
    forget();
    joinButton.disabled = true;
    joinMessage.textContent = "";
    connect(name ? "join " + code + " " + name : "join " + code);
  });

  try {
    setSensitivity(localStorage.getItem(StoredSensitivity) || 1);
  } catch (e) {
    setSensitivity(1);
  }
  sensitivityField.addEventListener("input", () => {
    setSensitivity(sensitivityField.value);
    try {
      localStorage.setItem(StoredSensitivity, String(sensitivity));
    } catch (e) {
      // Kept for this visit only.
    }
  });

  watchDrag($("drag"));
  watchSwipes($("swipe"));
  watchButton($("fold"), Button.fold, 15);
  watchButton($("charge"), Button.charge, 0);
  watchButton($("pause"), Button.pause, 0);
  // A long press brings up no menu, a double tap no zoom.
  padScreen.addEventListener("contextmenu", (event) => event.preventDefault());
  padScreen.addEventListener("dblclick", (event) => event.preventDefault());

  const code = new URLSearchParams(location.search).get("code");
  if (code && /^[0-9]{4}$/.test(code)) {
    codeField.value = code;
  }
  setInterval(sendState, SendEvery);

  // A reload within the grace time steers the same robot again.
  const kept = stored();
  if (kept) {
    controller = kept;
    lostSince = kept.at;
    showPadMessage(Words.lost);
    connect("back " + kept.ticket);
  } else {
    showJoin("");
  }
})();
