// The open calls of the console, kept current over a WebSocket. Everything shown comes from
// the console; nothing is loaded from elsewhere.
"use strict";

const state = {
  calls: [],          // in the console's order: oldest first, a renewal keeps its place
  late: 0,            // seconds; 0: never late
  texts: {},
  token: "",
  tables: [],
  offset: 0,          // the console's clock minus this phone's
  mine: loadMine(),   // table names this phone follows; empty: all
  people: { staff: [], person: null, myTables: [] },
  bySections: localStorage.getItem("cc-by-sections") !== "0", // signed in: follow my sections
  choosing: null,     // the member whose PIN is asked
  socket: null,
  retryMs: 500,
  lastHeard: 0,
  signedOut: false,
  touched: false,
  audio: null,
  wakeLock: null,
  asking: null,
  unseen: new Set(),  // ids of new calls that came in below the screen and are not seen yet
  arrived: new Set(), // ids of new calls not yet looked at: on screen or below it
  unseenFrame: 0,     // the frame that looks at them, once asked for
  cards: new Map(),   // the cards on screen by call id, as the last render drew them
  alerts: new Map(),  // ids of the calls this phone rang for, with how far each went
  rings: [],          // the last rings, {id, level}: what this phone was asked to sound
  frozen: false,
};

// A page tells the console which calls it has, and beats, only while a person can see it: a
// locked phone or a page in the background is asleep, and its calls go to the others.
const heartbeatMs = 4000;
const idsPerMessage = 64;

const $ = (id) => document.getElementById(id);
const text = (key) => state.texts[key] || key;

function loadMine() {
  try {
    const stored = JSON.parse(localStorage.getItem("cc-my-tables") || "[]");
    return Array.isArray(stored) ? stored.filter((t) => typeof t === "string") : [];
  } catch (e) {
    return [];
  }
}

function saveMine() {
  localStorage.setItem("cc-my-tables", JSON.stringify(state.mine));
}

function saveBySections() {
  localStorage.setItem("cc-by-sections", state.bySections ? "1" : "0");
}

// Signed in, "My tables" are the tables of the sections the person covers, unless the phone
// chose its own.
function sectionsFollowed() {
  return state.bySections && state.people.person !== null && state.people.myTables.length > 0;
}

function followed(call) {
  if (sectionsFollowed()) return state.people.myTables.includes(call.table);
  return state.mine.length === 0 || state.mine.includes(call.table);
}

// Shown: the calls this phone follows, and every call it was rung for, whatever the tables.
function shown(call) {
  return followed(call) || state.alerts.has(call.id);
}

// The calls rung for first, then the others, each in the console's order.
function ordered() {
  const visible = state.calls.filter(shown);
  return [...visible.filter((c) => state.alerts.has(c.id)),
          ...visible.filter((c) => !state.alerts.has(c.id))];
}

function inFront() {
  return document.visibilityState === "visible" && !state.frozen;
}

function say(message) {
  const socket = state.socket;
  if (socket && socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify(message));
}

function confirmHave(ids) {
  if (!inFront()) return;
  for (let at = 0; at < ids.length; at += idsPerMessage)
    say({ type: "have", ids: ids.slice(at, at + idsPerMessage) });
}

function backInFront() {
  if (!inFront()) return;
  say({ type: "here" });
  confirmHave(state.calls.map((c) => c.id));
}

function goneAway() {
  say({ type: "away" });
}

// As the console's cards show it, in its language: "42s", "3m 7s", "60+ min" (or "42sn", ...).
function duration(ms) {
  const total = Math.max(0, Math.floor(ms / 1000));
  if (total >= 3600) return text("duration_over_hour");
  const seconds = String(total % 60);
  if (total < 60) return text("duration_seconds").replace("{seconds}", seconds);
  return text("duration_minutes").replace("{minutes}", String(Math.floor(total / 60)))
      .replace("{seconds}", seconds);
}

function consoleNow() {
  return Date.now() + state.offset;
}

function connect() {
  const scheme = location.protocol === "https:" ? "wss://" : "ws://";
  const socket = new WebSocket(scheme + location.host + "/ws");
  state.socket = socket;
  socket.onopen = () => { state.retryMs = 500; state.lastHeard = Date.now(); };
  socket.onmessage = (event) => {
    state.lastHeard = Date.now();
    hear(JSON.parse(event.data));
  };
  socket.onclose = (event) => {
    if (state.socket !== socket) return;
    state.socket = null;
    if (event.code === 4401) return signedOut();
    showOffline(true);
    setTimeout(reconnect, state.retryMs);
    state.retryMs = Math.min(state.retryMs * 2, 10000);
  };
}

// A refused upgrade looks like a lost connection to a page: ask whether the session still holds.
async function reconnect() {
  try {
    const answer = await fetch("/", { method: "HEAD", cache: "no-store", credentials: "same-origin" });
    if (answer.status === 401) return signedOut();
  } catch (e) {
    // the console is still away: try the socket anyway, it tells the same
  }
  connect();
}

function hear(message) {
  state.offset = message.now - Date.now();
  switch (message.type) {
    case "snapshot": return takeSnapshot(message);
    case "call": return takeCall(message.call, message.at);
    case "closed": return dropCall(message.id);
    case "late": state.late = message.late; return render();
    case "texts": state.texts = message.texts; return retranslate(message.locale);
    case "alert": return takeAlert(message.id, message.level);
    case "people": return takePeople(message.people);
    default: return undefined;
  }
}

function takeSnapshot(message) {
  showOffline(false);
  state.late = message.late;
  state.tables = message.tables;
  state.token = message.token;
  state.texts = message.texts;
  state.calls = message.calls;
  state.alerts = new Map((message.alerts || []).map((a) => [a.id, a.level]));
  retranslate(message.locale);
  takePeople(message.people);
  backInFront();
}

function takePeople(people) {
  if (!people || !Array.isArray(people.staff)) return;
  const before = state.people.person ? state.people.person.uid : null;
  const after = people.person ? people.person.uid : null;
  // Someone signing in follows their sections; the phone's own choice is one tap away.
  if (after && after !== before) {
    state.bySections = true;
    saveBySections();
  }
  state.people = { staff: people.staff, person: people.person || null,
                   myTables: Array.isArray(people.myTables) ? people.myTables : [] };
  showPerson();
  render();
  if (state.people.person || state.people.staff.length === 0) {
    if ($("who").open) $("who").close();
  } else if (!$("who").open && !state.whoDismissed && !state.signedOut) {
    askWho();
  }
}

function showPerson() {
  const person = state.people.person;
  $("person").hidden = !person;
  $("person").textContent = person ? person.name : "";
  $("signout").hidden = !person;
  $("signin").hidden = !!person || state.people.staff.length === 0 || state.signedOut;
}

function askWho() {
  state.choosing = null;
  $("who-pin").hidden = true;
  $("who-error").hidden = true;
  const list = $("who-list");
  list.replaceChildren(...state.people.staff.map((member) => {
    const button = document.createElement("button");
    button.type = "button";
    button.className = "member";
    button.textContent = member.name;
    button.addEventListener("click", () => choose(member));
    return button;
  }));
  $("who").showModal();
}

function choose(member) {
  if (!member.pin) return signIn(member, "");
  state.choosing = member;
  $("who-list").querySelectorAll("button.member").forEach((b) => {
    b.setAttribute("aria-pressed", b.textContent === member.name ? "true" : "false");
  });
  $("who-pin").hidden = false;
  $("who-error").hidden = true;
  $("pin").value = "";
  $("pin").focus();
}

async function signIn(member, pin) {
  let answer = null;
  try {
    answer = await fetch("/api/signin", {
      method: "POST",
      headers: { "Content-Type": "application/json", "X-Close-Token": state.token },
      body: JSON.stringify({ uid: member.uid, pin }),
      credentials: "same-origin",
      cache: "no-store",
    });
  } catch (e) {
    return showWhoError(text("phone_close_failed"));
  }
  if (answer.ok) return; // the console tells every page who is signed in ("people")
  const body = await answer.json().catch(() => ({}));
  if (answer.status === 429) return showWhoError(text("phone_pin_too_many"));
  if (answer.status === 401 && body.error === "pin") return showWhoError(text("phone_pin_wrong"));
  if (answer.status === 401) { $("who").close(); return signedOut(); }
  showWhoError(text("phone_close_failed"));
}

function showWhoError(message) {
  $("who-error").hidden = false;
  $("who-error").textContent = message;
  $("pin").value = "";
}

async function signOutPerson() {
  try {
    await fetch("/api/signout", {
      method: "POST",
      headers: { "X-Close-Token": state.token },
      credentials: "same-origin",
      cache: "no-store",
    });
  } catch (e) {
    toast(text("phone_close_failed"));
  }
}

// In the console's order: "at" is the call's place among all the venue's calls.
function takeCall(call, at) {
  const known = state.calls.findIndex((c) => c.id === call.id);
  const renewed = known >= 0 && call.count > state.calls[known].count;
  const justTaken = known >= 0 && !state.calls[known].takenBy && call.takenBy;
  if (known >= 0) state.calls.splice(known, 1);
  const place = Number.isInteger(at) ? Math.min(Math.max(at, 0), state.calls.length)
                                     : state.calls.length;
  state.calls.splice(place, 0, call);
  placeCard(call);
  if (state.asking === call.id) $("ask-take").hidden = Boolean(call.takenBy);
  if (known < 0 || renewed) confirmHave([call.id]);
  // Someone is on it: this phone stops calling for it, and no press of it rings again.
  if (justTaken) {
    silence();
    state.alerts.delete(call.id);
    placeCard(call);
  }
  if (known < 0 && followed(call)) noteArrival(call.id);
}

// The console asks this phone to sound for a call: its section's, everyone's, the managers'.
function takeAlert(id, level) {
  const call = state.calls.find((c) => c.id === id);
  if (!call || call.takenBy) return;
  // Once the managers were rung for it, a later ring keeps it theirs. A call rung on every
  // phone only because nobody of its own is reachable sounds, but is nobody's in particular.
  if (level !== "all")
    state.alerts.set(id, state.alerts.get(id) === "managers" ? "managers" : level);
  state.rings.push({ id, level });
  if (state.rings.length > 50) state.rings.shift();
  placeCard(call);
  ring(level);
  noteArrival(id);
}

// Looked up by id from what the last render drew: a walk of every card for each unseen call
// made a render cost the square of the calls on a busy evening.
function cardOf(id) {
  return state.cards.get(String(id));
}

// Below the screen: a card whose lower edge the phone does not show.
function belowSight(el) {
  return el.getBoundingClientRect().bottom > window.innerHeight;
}

// A new call the waiter cannot see is announced at the bottom of the screen until it is seen.
// Where the cards lie is asked once a frame: asked for every message, a burst of them (a bulk
// cancel, a reconnection) made the browser lay out every card once per message.
function noteArrival(id) {
  state.arrived.add(id);
  lookForUnseen();
}

function lookForUnseen() {
  if (state.unseenFrame) return;
  state.unseenFrame = requestAnimationFrame(() => {
    state.unseenFrame = 0;
    for (const id of state.arrived) {
      const el = cardOf(id);
      if (el && belowSight(el)) state.unseen.add(id);
    }
    state.arrived.clear();
    announceUnseen();
  });
}

function announceUnseen() {
  for (const id of [...state.unseen]) {
    const el = cardOf(id);
    if (!el || !belowSight(el)) state.unseen.delete(id);
  }
  const count = state.unseen.size;
  const below = $("below");
  below.hidden = count === 0;
  below.textContent = count === 1 ? text("phone_new_call_below")
                                  : text("phone_new_calls_below").replace("{count}", String(count));
}

function goToUnseen() {
  const cards = [...state.unseen].map(cardOf).filter(Boolean);
  cards.sort((a, b) => a.getBoundingClientRect().top - b.getBoundingClientRect().top);
  if (cards.length) {
    cards[0].scrollIntoView({ block: "end" });
    cards[0].focus({ preventScroll: true });
  }
  announceUnseen();
}

function dropCall(id) {
  state.calls = state.calls.filter((c) => c.id !== id);
  state.alerts.delete(id);
  if (state.asking === id) $("ask").close();
  const el = state.cards.get(String(id));
  if (el) el.remove();
  state.cards.delete(String(id));
  summarize();
}

function showOffline(offline) {
  $("offline").hidden = !offline;
  $("offline").textContent = text("phone_offline");
}

function signedOut() {
  state.signedOut = true;
  state.calls = [];
  render();
  showOffline(false);
  $("hint").hidden = false;
  $("hint").textContent = text("phone_paired_out");
}

function retranslate(locale) {
  document.documentElement.lang = (locale || "en").slice(0, 2);
  document.title = text("phone_page_title");
  $("title").textContent = text("phone_page_title");
  $("note").textContent = text("phone_locked_note");
  $("ask-title").textContent = text("close_call");
  $("ask-no").textContent = text("no");
  $("ask-yes").textContent = text("yes");
  $("ask-take").textContent = text("phone_take");
  $("pick-title").textContent = text("phone_my_tables");
  $("pick-all").textContent = text("phone_all_tables");
  $("pick-done").textContent = text("phone_done");
  $("pick-sections").textContent = text("phone_my_sections");
  $("who-title").textContent = text("phone_who");
  $("pin-label").textContent = text("phone_pin");
  $("who-go").textContent = text("phone_sign_in");
  $("who-cancel").textContent = text("cancel");
  $("signin").textContent = text("phone_sign_in");
  $("signout").textContent = text("phone_sign_out");
  if (!state.touched && !state.signedOut) {
    $("hint").hidden = false;
    $("hint").textContent = text("phone_tap_sound");
  }
  if (!$("offline").hidden) showOffline(true);
  render();
}

function render() {
  const cards = ordered().map(card);
  state.cards = new Map(cards.map((el) => [el.dataset.id, el]));
  $("calls").replaceChildren(...cards);
  summarize();
}

// One call's card put in its place, the others left as they are: a busy evening's hundreds of
// cards are not drawn again for every press.
function placeCard(call) {
  const id = String(call.id);
  const old = state.cards.get(id);
  if (!shown(call)) {
    if (old) old.remove();
    state.cards.delete(id);
    return summarize();
  }
  const el = card(call);
  state.cards.set(id, el);
  if (old) old.remove();
  const order = ordered();
  const after = order.slice(order.indexOf(call) + 1)
                     .map((c) => state.cards.get(String(c.id))).find(Boolean);
  $("calls").insertBefore(el, after || null);
  summarize();
}

function summarize() {
  const shown = state.cards.size;
  $("empty").hidden = shown > 0 || state.signedOut;
  $("empty").textContent = text("phone_no_calls");
  const others = state.calls.length - shown;
  $("others").hidden = others === 0;
  $("others").textContent = text("phone_others").replace("{count}", String(others));
  $("mine").textContent = sectionsFollowed()
      ? text("phone_my_sections") + " (" + state.people.myTables.length + ")"
      : state.mine.length ? text("phone_my_tables") + " (" + state.mine.length + ")"
                          : text("phone_all_tables");
  lookForUnseen();
}

function card(call) {
  const button = document.createElement("button");
  button.type = "button";
  button.className = "card";
  button.dataset.id = call.id;
  button.dataset.since = String(call.since);
  button.dataset.late = String(call.late ?? state.late);
  const part = (cls, value) => {
    const el = document.createElement("span");
    el.className = cls;
    el.textContent = value;
    return el;
  };
  const request = call.requestKey ? text(call.requestKey) : call.request;
  const times = part("times", "");
  times.append(part("clock", call.clock), part("elapsed", ""));
  button.append(part("table", call.table), part("request", request), times,
                part("count", String(call.count)));
  // Rung for here: said on the card, so a phone without sound still tells whose call it is.
  const level = state.alerts.get(call.id);
  if (level) {
    button.classList.add("foryou");
    if (level === "managers") button.classList.add("managers");
    button.prepend(part("foryou", text(level === "managers" ? "phone_for_managers"
                                                            : "phone_for_you")));
  }
  const escalation = call.takenBy ? "" : [call.noPhone ? text("card_no_phone") : "",
                      call.alert && call.alert !== "section" ? text("card_everyone_alerted") : ""]
                     .filter(Boolean).join(" · ");
  if (escalation) button.insertBefore(part("escalation", escalation), times);
  // Where the venue has several consoles: which one holds it, or that a close waits for it.
  const owner = call.console && (call.waiting
    ? text("close_waiting_for").replace("{name}", call.console)
    : call.unconfirmed ? text("close_not_confirmed_by").replace("{name}", call.console)
    : call.console);
  if (owner) button.insertBefore(part("console", owner), times);
  let taken = "";
  if (call.takenBy) {
    button.classList.add("taken");
    button.dataset.takenSince = String(call.takenSince);
    button.dataset.takenBy = call.takenBy;
    const line = part("taken", takenText(button, consoleNow()));
    button.insertBefore(line, times);
    taken = line.textContent;
  }
  const forYou = level ? text(level === "managers" ? "phone_for_managers" : "phone_for_you") : "";
  button.setAttribute("aria-label", [forYou, call.table, request, taken, owner, escalation,
                                     call.count]
                                      .filter(Boolean).join(", "));
  button.addEventListener("click", () => ask(call));
  showWaited(button, consoleNow());
  return button;
}

// "Ayşe on it · 1m 5s": who took the call of card `el` and how long ago.
function takenText(el, now) {
  return "\u2713 " + text("card_taken_by").replace("{name}", el.dataset.takenBy)
      .replace("{since}", duration(now - Number(el.dataset.takenSince)));
}

// A card's waiting time, how long ago it was taken, and the late colour once it waited past
// the delay.
function showWaited(el, now) {
  const waited = now - Number(el.dataset.since);
  el.querySelector(".elapsed").textContent = duration(waited);
  if (el.dataset.takenBy) el.querySelector(".taken").textContent = takenText(el, now);
  const late = Number(el.dataset.late);
  el.classList.toggle("late", late > 0 && Math.floor(waited / 1000) > late);
}

// Every second, every card; a change touches only its own card, so that the page lays out
// one card for a press, not the hundreds of a busy evening.
function tick() {
  const now = consoleNow();
  for (const el of state.cards.values()) showWaited(el, now);
  // A socket that has heard nothing (not even the console's tick) for long is dead.
  if (state.socket && state.socket.readyState === WebSocket.OPEN &&
      Date.now() - state.lastHeard > 40000) state.socket.close();
}

function ask(call) {
  state.asking = call.id;
  $("ask-text").textContent = text("close_call_confirmation").replace("{table_name}", call.table);
  $("ask-take").hidden = Boolean(call.takenBy);
  $("ask").showModal();
}

// Sent as a close is; the card then shows the taker, on this phone and every other.
async function takeAsked() {
  const id = state.asking;
  const asked = state.calls.find((c) => c.id === id);
  $("ask").close();
  let ok = false;
  try {
    const answer = await fetch("/api/take", {
      method: "POST",
      headers: { "Content-Type": "application/json", "X-Close-Token": state.token },
      body: JSON.stringify({ id }),
      credentials: "same-origin",
      cache: "no-store",
    });
    ok = answer.ok || answer.status === 410; // closed meanwhile: its card goes
    if (answer.status === 409)
      return toast(text("banner_take_already_taken").replace("{name}", (await answer.json()).takenBy));
    if (answer.status === 503)
      return toast(text("banner_take_owner_away").replace("{name}", asked ? asked.console : ""));
    if (answer.status === 403) return toast(text("banner_take_refused"));
  } catch (e) {
    ok = false;
  }
  if (!ok) toast(text("phone_take_failed"));
}

async function closeAsked() {
  const id = state.asking;
  const asked = state.calls.find((c) => c.id === id);
  $("ask").close();
  let ok = false;
  try {
    const answer = await fetch("/api/close", {
      method: "POST",
      headers: { "Content-Type": "application/json", "X-Close-Token": state.token },
      body: JSON.stringify({ id }),
      credentials: "same-origin",
      cache: "no-store",
    });
    ok = answer.ok || answer.status === 409; // closed already, elsewhere
    // 202: sent to the console that holds it (its card says so), or kept until it is back.
    if (answer.status === 202 && (await answer.json()).kept)
      return toast(text("banner_close_owner_away").replace("{name}", asked ? asked.console : ""));
    if (answer.status === 403) return toast(text("banner_close_refused"));
  } catch (e) {
    ok = false;
  }
  if (!ok) toast(text("phone_close_failed"));
}

function toast(message) {
  const el = $("toast");
  el.textContent = message;
  el.hidden = false;
  clearTimeout(toast.timer);
  toast.timer = setTimeout(() => { el.hidden = true; }, 4000);
}

// Table names as people count them: "Table 2" before "Table 10", in the console's language.
function asPeopleCount() {
  return new Intl.Collator(document.documentElement.lang || undefined,
                           { numeric: true, sensitivity: "base" }).compare;
}

function pickTables() {
  const list = $("pick-list");
  const names = [...new Set([...state.tables, ...state.mine])].sort(asPeopleCount());
  const ticked = sectionsFollowed() ? state.people.myTables : state.mine;
  list.replaceChildren(...names.map((name) => {
    const label = document.createElement("label");
    const box = document.createElement("input");
    box.type = "checkbox";
    box.value = name;
    box.checked = ticked.includes(name);
    label.append(box, document.createTextNode(name));
    return label;
  }));
  $("pick-sections").hidden = !state.people.person || state.people.myTables.length === 0;
  $("pick").showModal();
}

function takePicked(all) {
  state.mine = all ? [] : [...$("pick-list").querySelectorAll("input:checked")].map((b) => b.value);
  state.bySections = false;
  saveBySections();
  saveMine();
  $("pick").close();
  render();
}

// Sound and vibration need a touch first (the browsers' rule); so does the wake lock.
function firstTouch() {
  if (state.touched) return;
  state.touched = true;
  if (!state.signedOut) $("hint").hidden = true;
  const Context = window.AudioContext || window.webkitAudioContext;
  if (Context) state.audio = new Context();
  keepAwake();
}

// Ends a vibration that is still going; the tones last a fraction of a second anyway.
function silence() {
  if (navigator.vibrate) navigator.vibrate(0);
}

// The managers' alert is its own: longer, lower and three times, told apart without looking.
function ring(level) {
  const managers = level === "managers";
  if (navigator.vibrate) navigator.vibrate(managers ? [500, 150, 500, 150, 500] : [200, 100, 200]);
  const audio = state.audio;
  if (!audio) return;
  audio.resume();
  (managers ? [0, 0.3, 0.6] : [0, 0.25]).forEach((delay) => {
    const tone = audio.createOscillator();
    const gain = audio.createGain();
    tone.frequency.value = managers ? 660 : 880;
    gain.gain.setValueAtTime(0.4, audio.currentTime + delay);
    gain.gain.exponentialRampToValueAtTime(0.001, audio.currentTime + delay + 0.2);
    tone.connect(gain).connect(audio.destination);
    tone.start(audio.currentTime + delay);
    tone.stop(audio.currentTime + delay + 0.2);
  });
}

async function keepAwake() {
  if (!("wakeLock" in navigator) || document.visibilityState !== "visible") return;
  try {
    state.wakeLock = await navigator.wakeLock.request("screen");
  } catch (e) {
    state.wakeLock = null; // not a secure context, or the phone said no
  }
}

document.addEventListener("pointerdown", firstTouch, { capture: true });
document.addEventListener("keydown", firstTouch, { capture: true });
document.addEventListener("visibilitychange", () => {
  if (state.touched) keepAwake();
  if (document.visibilityState === "visible") backInFront();
  else goneAway();
});
document.addEventListener("freeze", () => { state.frozen = true; goneAway(); });
document.addEventListener("resume", () => { state.frozen = false; backInFront(); });
// A frozen page runs no timers: one that runs again was let go, even without a "resume".
setInterval(() => {
  if (state.frozen) {
    state.frozen = false;
    return backInFront();
  }
  if (inFront()) say({ type: "here" });
}, heartbeatMs);
$("ask-no").addEventListener("click", () => $("ask").close());
$("ask-yes").addEventListener("click", closeAsked);
$("ask-take").addEventListener("click", takeAsked);
$("ask").addEventListener("close", () => { state.asking = null; });
$("mine").addEventListener("click", pickTables);
$("pick-all").addEventListener("click", () => takePicked(true));
$("pick-done").addEventListener("click", () => takePicked(false));
$("pick-sections").addEventListener("click", () => {
  state.bySections = true;
  saveBySections();
  $("pick").close();
  render();
});
$("signin").addEventListener("click", () => { state.whoDismissed = false; askWho(); });
$("signout").addEventListener("click", signOutPerson);
$("who-cancel").addEventListener("click", () => { state.whoDismissed = true; $("who").close(); });
$("who-pin").addEventListener("submit", (event) => {
  event.preventDefault();
  if (state.choosing) signIn(state.choosing, $("pin").value);
});
$("below").addEventListener("click", goToUnseen);
window.addEventListener("scroll", announceUnseen, { passive: true });
window.addEventListener("resize", announceUnseen);
setInterval(tick, 1000);
connect();
