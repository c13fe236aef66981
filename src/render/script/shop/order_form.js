import { element, field, form, setChildren } from "../dom.js";
import { texts } from "../language.js";
import { contactFields, messageLine, submitButton } from "./controls.js";
import { placeOrder } from "./place_order.js";
import { cartSums, sumRows } from "./sums.js";
import { wayPicker } from "./way_picker.js";

/** What the buyer still has to give, with the field to put the focus on; null when the order can go. */
function missingDetail({ name, email, phone, how, address }, ways) {
  if (!name || (!email && !phone)) return { text: texts.need };
  if (!how && !ways.row.hidden) return { text: texts.needHow };
  if (how === "delivery" && !address) return { text: texts.needAddr, input: ways.address };
  return null;
}

/** The order form and the sums, which follow the way chosen in it. */
export function orderForm(drawer) {
  const sums = element("div.qel-sums");
  const contact = contactFields();
  const ways = wayPicker(redraw);
  const note = field("textarea", texts.note, { name: "note", rows: 3 });
  const message = messageLine();
  const send = submitButton(texts.send);
  let rules = {};
  let isSending = false;

  function redraw() {
    const figures = cartSums(rules, ways.way);
    setChildren(sums, sumRows(figures));
    send.disabled = isSending || figures.unreachedMinimum !== null;
  }

  function applyRules(shopRules) {
    rules = shopRules;
    ways.offerOnly(rules);
  }

  function fillContact(me) {
    for (const [key, input] of Object.entries(contact)) input.defaultValue = me?.[key] ?? "";
  }

  function typedDetails() {
    return {
      name: contact.name.value.trim(),
      email: contact.email.value.trim(),
      phone: contact.phone.value.trim(),
      note: note.value.trim(),
      how: ways.way,
      address: ways.way === "delivery" ? ways.address.value.trim() : "",
    };
  }

  function setSending(value) {
    isSending = value;
    redraw();
  }

  async function submit() {
    const details = typedDetails();
    const missing = missingDetail(details, ways);
    message.showError(missing?.text ?? "");
    missing?.input?.focus();
    if (missing) return;

    ways.remember();
    setSending(true);
    try {
      await placeOrder(drawer, details);
    } catch (error) {
      message.showError(texts.fail + error.message);
      setSending(false);
    }
  }

  redraw();
  const controls = [...Object.values(contact), ways.row, ways.address, note, message.line, send];
  return { sums, form: form("qel-order", submit, controls), redraw, applyRules, fillContact };
}
