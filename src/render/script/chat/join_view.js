import { element, field, form, isolated, whileDisabled } from "../dom.js";
import { texts } from "../language.js";
import { signedInCustomer } from "../shop/customer.js";
import { chatHead } from "./head.js";
import { joinChat } from "./session.js";

const longestChatName = 40;

function joinAsCustomer(panel, customer) {
  panel.mayJoinAsCustomer = false;
  const body = element("div.qel-cbody", {}, element("p.qel-chint", {}, isolated(customer.me.name), " …"));
  joinChat({ name: customer.me.name, ct: customer.t }).catch(() => body.isConnected && panel.showHome());
  return { body };
}

function joinForm(suggestedName) {
  const name = field("input", texts.yourName, { maxLength: longestChatName, value: suggestedName });
  const password = field("input", texts.staffPw, { type: "password", autocomplete: "current-password", hidden: true });
  const isStaff = element("input", { type: "checkbox" });
  const error = element("p.qel-cerr", { role: "alert" });
  const start = element("button.qel-cgo", {}, texts.start);

  isStaff.onchange = () => {
    password.hidden = !isStaff.checked;
    if (isStaff.checked) password.focus();
  };

  function submit() {
    const credentials = { name: name.value.trim(), staff: isStaff.checked, password: password.value };
    const showError = (message) => (error.textContent = message);
    if (credentials.name) whileDisabled(start, () => joinChat(credentials), showError);
    else name.focus();
  }

  const staffLabel = element("label", {}, isStaff, texts.iWork);
  return { body: form("qel-cbody qel-cjoin", submit, name, staffLabel, password, error, start), focus: name };
}

export function joinView(panel) {
  const customer = signedInCustomer();
  const { body, focus } =
    customer && panel.mayJoinAsCustomer ? joinAsCustomer(panel, customer) : joinForm(customer?.me.name ?? "");
  return { content: [chatHead(panel, { title: texts.chatHi }), body], focus };
}
