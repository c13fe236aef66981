import { button, element, isolated, setChildren } from "../dom.js";
import { texts } from "../language.js";
import { ignoreFailure } from "../requests.js";
import { chatHead } from "./head.js";
import { fetchPeople, seenLine } from "./people.js";
import { chatIdentity, chatPost, leaveChat } from "./session.js";

function personRow(panel, person, viewer) {
  const presence = person.online ? "on" : "off";
  return button(
    `qel-cp ${presence}`,
    { onclick: () => panel.showTalk(person) },
    element(`i.${presence}`),
    element(
      "span",
      {},
      element("strong", {}, isolated(person.name), viewer.staff && person.staff && element("em", {}, texts.staffTag)),
      element(`span.seen.${presence}`, {}, seenLine(person)),
      person.last && element("small", {}, isolated(person.last)),
    ),
    person.unread > 0 && element("b.n", {}, person.unread),
  );
}

function listHint(people, viewer) {
  if (people.length === 0) return element("p.qel-chint", {}, texts.nobody);
  return !viewer.staff && element("p.qel-chint", {}, texts.pick);
}

/** Staff see everyone who wrote to the site; visitors see the staff. */
export function listView(panel) {
  const viewer = chatIdentity();
  const body = element("div.qel-cbody");
  const awaySwitch = button("qel-caway", { title: texts.awayHint, hidden: true });

  function draw({ people, me }) {
    const rows = people.map((person) => personRow(panel, person, viewer));
    setChildren(body, listHint(people, viewer), rows);

    awaySwitch.hidden = !viewer.staff;
    awaySwitch.textContent = me.away ? texts.imOff : texts.imOn;
    awaySwitch.classList.toggle("off", me.away);
    awaySwitch.onclick = () => chatPost("away", { away: !me.away }).then(refresh, ignoreFailure);
  }

  function refresh() {
    fetchPeople().then(draw, ignoreFailure);
  }

  function signOut() {
    panel.mayJoinAsCustomer = false;
    leaveChat();
  }

  refresh();
  const head = chatHead(panel, {
    title: [isolated(viewer.name), viewer.staff && ` · ${texts.staffTag}`],
    buttons: [awaySwitch, button("qel-cout", { title: texts.outLong, onclick: signOut }, texts.signOut)],
  });
  const foot = element("div.qel-cfoot", {}, button("", { onclick: signOut }, texts.outLong));
  return { content: [head, body, foot], refresh, onMessages: refresh };
}
