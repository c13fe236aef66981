// A stand-in for Stripe Checkout: the requests that a shop makes, and a payment page with a Pay and a Cancel link.

import { text } from "node:stream/consumers";

import { serve } from "./browser.mjs";

/** Gives the `environment` that makes a server call it, the `sessions` made so far (each with its `form`) and `close()`. */
export async function startStripe() {
  const sessions = [];

  const service = await serve(async (request, response) => {
    const form = Object.fromEntries(new URLSearchParams(await text(request)));
    const session = sessions.find(({ id }) => request.url.endsWith(`/${id}`));
    const answer = (body) => response.end(JSON.stringify(body));

    if (request.url === "/v1/customers") return answer({ id: "cus_1" });
    if (request.url === "/v1/checkout/sessions") {
      const id = `cs_test_${sessions.length + 1}`;
      sessions.push({ id, form, payment_status: "unpaid" });
      return answer({ id, url: `${service.url}/page/${id}` });
    }
    if (!session) return response.writeHead(404).end();

    if (request.url.startsWith("/page/")) {
      response.setHeader("content-type", "text/html");
      return response.end(`<a href="/pay/${session.id}">Pay</a> <a href="${session.form.cancel_url}">Cancel</a>`);
    }
    if (request.url.startsWith("/pay/")) {
      session.payment_status = "paid";
      const location = session.form.success_url.replace("{CHECKOUT_SESSION_ID}", session.id);
      return response.writeHead(303, { location }).end();
    }
    return answer({ payment_status: session.payment_status });
  });

  return { environment: { QUENRO_STRIPE_URL: service.url }, sessions, close: service.close };
}
