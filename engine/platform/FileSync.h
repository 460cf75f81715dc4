#pragma once
// Makes files just written outlive the app. On a desktop a durable write is already on the
// disk; in a browser the data folder is a copy in memory of what the page keeps in its
// persistent storage, which is brought up to date here (in the background: the page finishes it
// even while the next frames run).
namespace engine {

void SyncStoredFiles();

}  // namespace engine
