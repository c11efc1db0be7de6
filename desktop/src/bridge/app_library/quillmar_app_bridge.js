;
// Quillmar app bridge: the page-side `Quillmar` object for apps that run on the device.
// Direct mode (an app window with an injected token, or any top-level page): HTTP calls to
// /api/app-bridge/ with the token as a Bearer token; AppLink through the host's commands.
// Relay mode (a frame without a token): every call goes to the parent page as a window message.
(function () {
  'use strict';
  if (window.Quillmar) return;

  var TOKEN = window.__QUILLMAR_APP_TOKEN__ ? String(window.__QUILLMAR_APP_TOKEN__) : '';
  var BASE = window.__QUILLMAR_API_BASE__ ? String(window.__QUILLMAR_API_BASE__) : '';
  if (BASE.charAt(BASE.length - 1) === '/') BASE = BASE.slice(0, -1);
  var RELAY = !TOKEN && !!window.parent && window.parent !== window;

  var RELAY_TIMEOUT_MS = 120000;
  var APP_LINK_WAIT_MS = 120000;
  var FIRST_POLL_DELAY_MS = 250;
  var MAX_POLL_DELAY_MS = 2000;

  function makeId(prefix) {
    return prefix + Date.now() + Math.random().toString(36).slice(2, 9);
  }

  function isObject(value) {
    return !!value && typeof value === 'object';
  }

  function enc(value) {
    return encodeURIComponent(value);
  }

  function fileId(id) {
    var text = String(id);
    return text.indexOf('file:') === 0 ? text.slice(5) : text;
  }

  function q(params) {
    var pairs = [];
    Object.keys(params || {}).forEach(function (name) {
      var value = params[name];
      if (value === null || value === undefined || value === '') return;
      pairs.push(enc(name) + '=' + enc(value));
    });
    return pairs.length ? '?' + pairs.join('&') : '';
  }

  // ---- direct mode -------------------------------------------------------------------------

  function parseBody(text) {
    if (text === '') return {};
    try {
      return JSON.parse(text);
    } catch (e) {
      return { raw: text };
    }
  }

  function bridgeError(res, parsed, text) {
    var body = isObject(parsed) ? parsed : {};
    var e = body.error;
    var message = '';
    var code = '';
    var type = '';
    if (typeof e === 'string') {
      message = e;
    } else if (isObject(e)) {
      message = e.message || e.msg || '';
      code = e.code || '';
      type = e.type || '';
    }
    if (!message) message = body.message || body.error_message || body.raw || '';
    if (!message) message = text.slice(0, 300);
    if (!message) message = res.status + ' ' + res.statusText;
    var suffix = [];
    if (code) suffix.push('code=' + code);
    if (type) suffix.push('type=' + type);
    suffix.push('HTTP ' + res.status);
    var err = new Error(message + ' (' + suffix.join(', ') + ')');
    err.status = res.status;
    err.code = code;
    err.type = type;
    err.detail = parsed;
    err.raw = text;
    return err;
  }

  function isOk(res) {
    return res.status >= 200 && res.status <= 299;
  }

  // Reads and judges a whole answer: the parsed value, or a bridge error.
  function judge(res) {
    return res.text().then(function (text) {
      var parsed = parseBody(text);
      if (!isOk(res)) throw bridgeError(res, parsed, text);
      return parsed;
    });
  }

  // A failed answer whose body was not read yet (raw bytes, streams).
  function unreadError(res) {
    return res.text().then(null, function () {
      return '';
    }).then(function (text) {
      throw bridgeError(res, parseBody(text), text);
    });
  }

  function authHeaders(extra) {
    var headers = { Authorization: 'Bearer ' + TOKEN };
    Object.keys(extra || {}).forEach(function (name) {
      headers[name] = extra[name];
    });
    return headers;
  }

  function jsonPost(path, body, extraHeaders) {
    var headers = { 'Content-Type': 'application/json' };
    Object.keys(extraHeaders || {}).forEach(function (name) {
      headers[name] = extraHeaders[name];
    });
    return fetch(BASE + path, { method: 'POST', headers: authHeaders(headers), body: JSON.stringify(body) });
  }

  // ---- relay mode --------------------------------------------------------------------------

  function isReply(event, id) {
    if (event.source !== window.parent) return false;
    var data = event.data;
    return !!data && !!data.__bridge && data.id === id;
  }

  function relayMessage(error, fallback) {
    var message = '';
    if (typeof error === 'string') {
      message = error;
    } else if (isObject(error)) {
      message = error.message || error.msg || '';
    }
    if (!message) {
      try {
        message = JSON.stringify(error) || '';
      } catch (e) {
        message = '';
      }
    }
    return message || fallback;
  }

  function relayError(reply, fallback, forHost) {
    var error = reply.error;
    var message = relayMessage(error, fallback);
    if (reply.status) message += ' (HTTP ' + reply.status + ')';
    var err = new Error(message);
    var errObject = isObject(error) ? error : null;
    err.code = (errObject && errObject.code) || '';
    err.type = (errObject && errObject.type) || '';
    if (forHost) {
      err.status = reply.status || (errObject && errObject.status) || 0;
      err.detail = errObject && errObject.detail !== undefined ? errObject.detail : error;
    } else {
      err.status = reply.status || 0;
      err.detail = error;
    }
    return err;
  }

  function bridgeProxy(httpMethod, path, body) {
    return new Promise(function (resolve, reject) {
      var id = makeId('qb');
      function onMessage(event) {
        if (!isReply(event, id)) return;
        window.removeEventListener('message', onMessage);
        var reply = event.data;
        if (reply.ok) resolve(reply.result);
        else reject(relayError(reply, '桥调用失败', false));
      }
      window.addEventListener('message', onMessage);
      window.parent.postMessage(
        { __bridge: true, id: id, method: 'appBridge', params: { httpMethod: httpMethod, path: path, body: body } },
        '*'
      );
      // Left running after the reply: a settled promise ignores it.
      setTimeout(function () {
        window.removeEventListener('message', onMessage);
        reject(new Error('桥调用超时'));
      }, RELAY_TIMEOUT_MS);
    });
  }

  function hostProxy(method, params) {
    return new Promise(function (resolve, reject) {
      var id = makeId('qh');
      var timer = null;
      function onMessage(event) {
        if (!isReply(event, id)) return;
        window.removeEventListener('message', onMessage);
        clearTimeout(timer);
        var reply = event.data;
        if (reply.ok) resolve(reply.result);
        else reject(relayError(reply, '宿主桥调用失败', true));
      }
      window.addEventListener('message', onMessage);
      timer = setTimeout(function () {
        window.removeEventListener('message', onMessage);
        reject(new Error('宿主桥调用超时'));
      }, RELAY_TIMEOUT_MS);
      window.parent.postMessage({ __bridge: true, id: id, method: method, params: params || {} }, '*');
    });
  }

  function bytesToBase64(buffer) {
    var bytes = new Uint8Array(buffer);
    var parts = [];
    for (var i = 0; i < bytes.length; i += 0x8000) {
      parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000)));
    }
    return btoa(parts.join(''));
  }

  // Relay results carry raw bytes as {__binary, contentType, base64}.
  function binaryResult(result) {
    if (!result || !result.__binary) return result;
    return {
      url: 'data:' + result.contentType + ';base64,' + result.base64,
      contentType: result.contentType,
      base64: result.base64
    };
  }

  // ---- the bridge call and its variants ----------------------------------------------------

  function call(method, path, body) {
    if (RELAY) return bridgeProxy(method, path, body);
    var init = { method: method, headers: authHeaders() };
    if (body !== undefined) {
      init.headers['Content-Type'] = 'application/json';
      init.body = JSON.stringify(body);
    }
    return fetch(BASE + path, init).then(judge);
  }

  function uploadMultipart(path, file, fields) {
    if (!file) return Promise.reject(new Error('缺少文件'));
    if (RELAY) {
      return Promise.resolve(file.arrayBuffer()).then(function (buffer) {
        return bridgeProxy('POST', path, {
          __upload: {
            name: file.name || 'upload',
            mime: file.type || 'application/octet-stream',
            base64: bytesToBase64(buffer),
            fields: fields || {}
          }
        });
      });
    }
    var form = new FormData();
    form.append('file', file, file.name || 'upload');
    Object.keys(fields || {}).forEach(function (name) {
      form.append(name, fields[name]);
    });
    return fetch(BASE + path, { method: 'POST', headers: authHeaders(), body: form }).then(judge);
  }

  function blobResult(res, contentType) {
    return res.blob().then(function (blob) {
      return { url: URL.createObjectURL(blob), contentType: contentType === undefined ? blob.type : contentType, blob: blob };
    });
  }

  function readFile(path) {
    if (RELAY) return bridgeProxy('GET', path).then(binaryResult);
    return fetch(BASE + path, { method: 'GET', headers: authHeaders() }).then(function (res) {
      if (!isOk(res)) return unreadError(res);
      return blobResult(res);
    });
  }

  function speech(path, body) {
    if (RELAY) return bridgeProxy('POST', path, body || {}).then(binaryResult);
    return jsonPost(path, body || {}).then(function (res) {
      if (!isOk(res)) return unreadError(res);
      var contentType = res.headers.get('Content-Type') || 'audio/wav';
      if (contentType.indexOf('json') !== -1) {
        return res.text().then(parseBody);
      }
      return blobResult(res, contentType);
    });
  }

  function deltaOf(chunk) {
    var choice = isObject(chunk) && Array.isArray(chunk.choices) ? chunk.choices[0] : null;
    var delta = isObject(choice) ? choice.delta : null;
    return isObject(delta) && typeof delta.content === 'string' ? delta.content : '';
  }

  function messageContentOf(result) {
    var choice = isObject(result) && Array.isArray(result.choices) ? result.choices[0] : null;
    var message = isObject(choice) ? choice.message : null;
    return isObject(message) && typeof message.content === 'string' ? message.content : '';
  }

  function stream(path, body, onDelta) {
    if (RELAY) {
      var copy = Object.assign({}, body, { stream: false });
      return bridgeProxy('POST', path, copy).then(function (result) {
        var full = messageContentOf(result);
        if (full) onDelta(full);
        return full;
      });
    }
    return jsonPost(path, body, { Accept: 'text/event-stream' }).then(function (res) {
      if (!isOk(res) || !res.body) return unreadError(res);
      var reader = res.body.getReader();
      var decoder = new TextDecoder('utf-8');
      var buffer = '';
      var full = '';
      function handleLine(rawLine) {
        var line = rawLine.trim();
        if (line.indexOf('data:') !== 0) return;
        var payload = line.slice(5).trim();
        if (payload === '[DONE]') return;
        var chunk;
        try {
          chunk = JSON.parse(payload);
        } catch (e) {
          return;
        }
        var delta = deltaOf(chunk);
        if (!delta) return;
        full += delta;
        onDelta(delta);
      }
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) return full;  // an unterminated last line is left unread
          buffer += decoder.decode(step.value, { stream: true });
          var lines = buffer.split('\n');
          buffer = lines.pop();
          lines.forEach(handleLine);
          return pump();
        });
      }
      return pump();
    });
  }

  // ---- AppLink -----------------------------------------------------------------------------

  function hostInvoke() {
    var bridge = window.__POLLUX_BRIDGE__;
    return bridge && typeof bridge.invoke === 'function' ? bridge.invoke : null;
  }

  function invokeCommand(invoke, command, args) {
    return new Promise(function (resolve) {
      resolve(invoke(command, args));
    });
  }

  function noHostError() {
    var err = new Error('AppLink 管理需要 Quillmar 客户端宿主');
    err.code = 'APP_LINK_HOST_REQUIRED';
    return err;
  }

  function expiredError(correlationId) {
    var err = new Error('AppLink 请求已过期');
    err.code = 'APP_LINK_EXPIRED';
    err.type = 'app_link_broker_expired';
    err.status = 410;
    err.correlation_id = correlationId;
    return err;
  }

  // The correlation id of an APP_LINK_PENDING rejection, or null.
  function pendingCorrelationId(rejection) {
    var value = rejection;
    if (typeof value === 'string') {
      try {
        value = JSON.parse(value);
      } catch (e) {
        return null;
      }
    }
    if (!isObject(value) || value.code !== 'APP_LINK_PENDING') return null;
    if (typeof value.correlation_id === 'string') return value.correlation_id;
    if (typeof value.correlationId === 'string') return value.correlationId;
    return null;
  }

  function wait(ms) {
    return new Promise(function (resolve) {
      setTimeout(resolve, ms);
    });
  }

  function queryPendingAppLink(correlationId, deadline, delay) {
    if (Date.now() >= deadline) return Promise.reject(expiredError(correlationId));
    var invoke = hostInvoke();
    if (!invoke) return Promise.reject(noHostError());
    return invokeCommand(invoke, 'query_app_link_request', { requestId: correlationId }).then(null, function (rejection) {
      if (pendingCorrelationId(rejection) !== correlationId) throw rejection;
      var remaining = deadline - Date.now();
      if (remaining <= 0) throw expiredError(correlationId);
      return wait(Math.min(delay, remaining)).then(function () {
        return queryPendingAppLink(correlationId, deadline, Math.min(delay * 2, MAX_POLL_DELAY_MS));
      });
    });
  }

  function appLinkRequest(action, payload) {
    if (RELAY) {
      var params = Object.assign({ action: action }, payload);
      return hostProxy('appLink', params);
    }
    var invoke = hostInvoke();
    if (!invoke) return Promise.reject(noHostError());
    var args = { requestId: makeId('qal'), action: action, payload: payload || {} };
    return invokeCommand(invoke, 'request_app_link', args).then(null, function (rejection) {
      var correlationId = pendingCorrelationId(rejection);
      if (correlationId === null) throw rejection;
      return queryPendingAppLink(correlationId, Date.now() + APP_LINK_WAIT_MS, FIRST_POLL_DELAY_MS);
    });
  }

  // ---- results -----------------------------------------------------------------------------

  function importedFile(value) {
    if (!isObject(value)) return value;
    if (typeof value.id === 'string' && typeof value.file === 'string') return value;
    if (isObject(value.file)) return value.file;
    if (isObject(value.result)) return importedFile(value.result);
    if (isObject(value.data)) return importedFile(value.data);
    return value;
  }

  function mediaBody(model, prompt, params) {
    var body = Object.assign({}, params);
    body.model = model;
    if (prompt !== null && prompt !== undefined) body.prompt = prompt;
    return body;
  }

  // ---- the global object -------------------------------------------------------------------

  var API = '/api/app-bridge';

  window.Quillmar = {
    ready: !!TOKEN || RELAY,
    channels: {
      upsertAccount: function (input) {
        return call('POST', API + '/channel/account', input || {});
      }
    },
    appLinks: {
      list: function () {
        return appLinkRequest('list', {});
      },
      create: function (request) {
        return appLinkRequest('create', { request: request });
      },
      ensure: function (request) {
        return appLinkRequest('ensure', { request: request });
      },
      update: function (linkId, input) {
        var payload = { link_id: linkId };
        if (input) payload.status = input.status;
        return appLinkRequest('update', payload);
      },
      revoke: function (linkId) {
        return appLinkRequest('revoke', { link_id: linkId });
      }
    },
    listAccounts: function (platform) {
      return call('GET', API + '/accounts' + q({ platform: platform }));
    },
    callCapability: function (capability, params, accountIds) {
      return call('POST', API + '/capability', {
        capability: capability,
        params: params || {},
        account_ids: accountIds || []
      }).then(function (answer) {
        return answer.result;
      });
    },
    kvGet: function (key) {
      return call('GET', API + '/kv/' + enc(key));
    },
    kvSet: function (key, value) {
      return call('PUT', API + '/kv/' + enc(key), { value: value === null || value === undefined ? '' : String(value) });
    },
    kvList: function () {
      return call('GET', API + '/kv');
    },
    kvDelete: function (key) {
      return call('DELETE', API + '/kv/' + enc(key));
    },
    askAgent: function (input, opts) {
      var o = opts || {};
      return call('POST', API + '/agent/ask', {
        input: input,
        agent_id: o.agentId,
        model: o.model,
        skills: o.skills,
        connection_ids: o.accountIds
      }).then(function (answer) {
        return answer.answer;
      });
    },
    listModels: function () {
      return call('GET', API + '/models').then(function (answer) {
        return (answer && answer.models) || [];
      });
    },
    listGenModels: function () {
      return call('GET', API + '/gen-models');
    },
    chat: function (body, onDelta) {
      var path = API + '/chat/completions';
      if (typeof onDelta === 'function') {
        var request = body || {};
        request.stream = true;
        return stream(path, request, onDelta);
      }
      return call('POST', path, Object.assign({}, body, { stream: false }));
    },
    generateImage: function (model, prompt, params) {
      return call('POST', API + '/images/generations', mediaBody(model, prompt, params));
    },
    generateVideo: function (model, prompt, params) {
      return call('POST', API + '/videos', mediaBody(model, prompt, params));
    },
    videoStatus: function (taskId) {
      return call('GET', API + '/videos/' + enc(taskId));
    },
    videoFrame: function (video, at) {
      var path = API + '/video/frame';
      if (typeof video === 'string') return call('POST', path, { video: video, at: at || 0 });
      return uploadMultipart(path, video, { at: String(at || 0) });
    },
    listFiles: function (libId) {
      return call('GET', API + '/files' + q({ lib_id: libId }));
    },
    getFile: function (id) {
      return call('GET', API + '/files/' + enc(fileId(id)));
    },
    readFile: function (id) {
      return readFile(API + '/files/' + enc(fileId(id)) + '/raw');
    },
    uploadFile: function (file, libId) {
      var fields = {};
      if (libId !== null && libId !== undefined) fields.lib_id = String(libId);
      return uploadMultipart(API + '/files', file, fields);
    },
    importUrl: function (mediaUrl, opts) {
      if (typeof mediaUrl !== 'string' || !mediaUrl) throw new Error('缺少媒体 URL');
      var body = Object.assign({ url: mediaUrl }, opts);
      if (body.libId !== null && body.libId !== undefined && !('lib_id' in body)) body.lib_id = body.libId;
      delete body.libId;
      return call('POST', API + '/media/import-url', body).then(importedFile);
    },
    deleteFile: function (id) {
      return call('DELETE', API + '/files/' + enc(fileId(id)));
    },
    speech: function (body) {
      return speech(API + '/audio/speech', body);
    }
  };
})();
