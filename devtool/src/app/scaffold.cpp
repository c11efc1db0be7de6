/*
 * Builds the text of a new app's starting files: two JSON descriptors, a Go module file and a
 * small Go server. The functions return strings and write nothing to disk. Their contents have to
 * agree: the server reads the `PORT` variable and serves `/healthz`, the values appmgrTemplate
 * declares, so change them together.
 */
#include "app/scaffold.hpp"

#include "core/json.hpp"
#include "core/text.hpp"

namespace qm::app {
namespace {

// Unsorted keys keep the order of the set calls, which is thus the order in the written file.
std::string declared(const json::Value& v) { return json::write(v, {.sortKeys = false, .indent = 2}) + "\n"; }

json::Value text(std::string s) { return json::Value::string(std::move(s)); }

}  // namespace

std::string appmgrTemplate(const std::string& slug, const std::string& platform) {
  json::Value v = json::Value::object();
  v.set("slug", text(slug));
  v.set("version", text("0.1.0"));
  v.set("runtime", text("go"));
  v.set("arch", text("arm64"));
  v.set("run", text("./server"));
  v.set("port_env", text("PORT"));
  v.set("health", text("/healthz"));
  v.set("platform", text(platform));
  return declared(v);
}

// For slug `notes` entry_url is `/app/notes/`, the same value ensureEntryURL would add, so that
// function leaves this manifest as it is.
std::string appJsonTemplate(const std::string& slug, const std::string& name, const std::string& platform) {
  json::Value manifest = json::Value::object();
  manifest.set("platform", text(platform));
  manifest.set("entry_url", text("/app/" + slug + "/"));
  manifest.set("capabilities", json::Value::array());
  json::Value v = json::Value::object();
  v.set("kind", text("app"));
  v.set("identifier", text(slug));
  v.set("name", text(name));
  v.set("description", text(name + " —— qm init 生成的自包含应用"));
  v.set("icon", text("🧩"));
  v.set("version", text("0.1.0"));
  v.set("manifest", std::move(manifest));
  return declared(v);
}

// Slug `notes` gives `module notes-app`.
std::string goModTemplate(const std::string& slug) { return "module " + slug + "-app\n\ngo 1.22\n"; }

// The name passes through quote because it lands where Go expects a string expression; the raw
// literal is split around it.
std::string mainGoTemplate(const std::string& name) {
  return R"(package main

import (
	"encoding/json"
	"fmt"
	"log"
	"net/http"
	"os"
)

const appName = )" + quote(name) + R"(

func writeJSON(w http.ResponseWriter, v map[string]string) {
	w.Header().Set("Content-Type", "application/json")
	_ = json.NewEncoder(w).Encode(v)
}

func main() {
	port := os.Getenv("PORT")
	if port == "" {
		port = "8080"
	}
	http.HandleFunc("/healthz", func(w http.ResponseWriter, r *http.Request) {
		writeJSON(w, map[string]string{"status": "ok"})
	})
	http.HandleFunc("/cap/hello", func(w http.ResponseWriter, r *http.Request) {
		writeJSON(w, map[string]string{"msg": "hello from " + appName})
	})
	http.HandleFunc("/", func(w http.ResponseWriter, r *http.Request) {
		w.Header().Set("Content-Type", "text/html; charset=utf-8")
		fmt.Fprint(w, "<h1>"+appName+"</h1><p>自包含应用运行中。</p>")
	})
	fmt.Println("listening :" + port)
	log.Fatal(http.ListenAndServe(":"+port, nil))
}
)";
}

}  // namespace qm::app
