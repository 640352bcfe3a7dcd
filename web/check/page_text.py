#!/usr/bin/env python3
"""Opens a page in headless Chromium, waits until the page says it has finished
(document.body.dataset.state is "done" or "failed"), and prints the page's text lines
(the <pre id="out"> the game's page writes). Talks to Chromium over its DevTools pipe,
so waiting is in real time and nothing else is needed.

    page_text.py PROFILE_FOLDER URL [TIMEOUT_SECONDS] [ACTION ...]

Actions, done in order once the game runs (for a page that goes on running, instead of
waiting for it to finish): touch:X,Y (a tap of one finger), click:X,Y (a mouse click),
wait:SECONDS, eval:EXPRESSION (its value is printed as a line). X and Y are page pixels.
"""
import fcntl
import json
import os
import subprocess
import sys
import time


def main():
    profile, url = sys.argv[1], sys.argv[2]
    timeout = float(sys.argv[3]) if len(sys.argv) > 3 else 300
    actions = sys.argv[4:]
    to_browser_r, to_browser_w = os.pipe()
    from_browser_r, from_browser_w = os.pipe()
    # Chromium reads commands from fd 3 and writes replies to fd 4; the child's ends
    # are moved out of the way first so that placing them cannot overwrite each other.
    child_r, child_w = os.dup(to_browser_r), os.dup(from_browser_w)
    high_r, high_w = fcntl.fcntl(child_r, fcntl.F_DUPFD, 10), fcntl.fcntl(child_w, fcntl.F_DUPFD, 10)
    os.close(child_r)
    os.close(child_w)
    proc = subprocess.Popen(
        ['chromium', '--headless=new', '--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
         '--user-data-dir=' + profile, '--window-size=540,960', '--remote-debugging-pipe', 'about:blank'],
        preexec_fn=lambda: (os.dup2(high_r, 3), os.dup2(high_w, 4)), close_fds=False,
        stdout=subprocess.DEVNULL, stderr=open(os.path.join(profile + '.log'), 'ab'))
    for fd in (to_browser_r, from_browser_w, high_r, high_w):
        os.close(fd)
    inbox = os.fdopen(from_browser_r, 'rb')
    outbox = os.fdopen(to_browser_w, 'wb')
    buffered = b''
    next_id = [0]

    def call(method, session=None, **params):
        next_id[0] += 1
        message = {'id': next_id[0], 'method': method, 'params': params}
        if session:
            message['sessionId'] = session
        outbox.write(json.dumps(message).encode() + b'\0')
        outbox.flush()
        nonlocal buffered
        while True:
            while b'\0' not in buffered:
                chunk = inbox.read1(65536)
                if not chunk:
                    raise SystemExit('page_text: Chromium closed its pipe')
                buffered += chunk
            raw, buffered = buffered.split(b'\0', 1)
            reply = json.loads(raw)
            if reply.get('id') == next_id[0]:
                if 'error' in reply:
                    raise SystemExit(f'page_text: {method}: {reply["error"]}')
                return reply['result']

    def evaluate(session, expression):
        result = call('Runtime.evaluate', session, expression=expression, returnByValue=True)
        return result.get('result', {}).get('value')

    try:
        target = call('Target.createTarget', url=url)['targetId']
        session = call('Target.attachToTarget', targetId=target, flatten=True)['sessionId']
        deadline = time.time() + timeout
        state = None
        finished = ('running', 'done', 'failed') if actions else ('done', 'failed')
        while time.time() < deadline:
            state = evaluate(session, 'document.body ? document.body.dataset.state || "" : ""')
            if state in finished:
                break
            time.sleep(0.25)
        values = []
        for action in actions if state == 'running' else []:
            kind, _, arg = action.partition(':')
            if kind in ('touch', 'click'):
                x, y = (float(v) for v in arg.split(','))
                if kind == 'touch':
                    for phase, points in (('touchStart', [{'x': x, 'y': y, 'id': 1}]), ('touchEnd', [])):
                        call('Input.dispatchTouchEvent', session, type=phase, touchPoints=points)
                        time.sleep(0.1)
                else:
                    for phase in ('mousePressed', 'mouseReleased'):
                        call('Input.dispatchMouseEvent', session, type=phase, x=x, y=y, button='left', clickCount=1)
                        time.sleep(0.1)
            elif kind == 'wait':
                time.sleep(float(arg))
            elif kind == 'eval':
                values.append(f'eval: {evaluate(session, arg)}\n')
        text = evaluate(session, 'document.getElementById("out") ? document.getElementById("out").textContent : ""')
        sys.stdout.write((text or '') + ''.join(values))
        if state not in finished:
            sys.stdout.write(f'page_text: the page did not finish within {timeout:.0f} s (state "{state}")\n')
        try:
            call('Browser.close')
        except SystemExit:
            pass
    finally:
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()


if __name__ == '__main__':
    main()
