// Runs before the program: the data folder comes back from IndexedDB before main() reads the save.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdir('/userdata');
  FS.mount(IDBFS, {}, '/userdata');
  addRunDependency('sillvane-userdata');
  var read = function() {
    FS.syncfs(true, function(err) {
      if (err) console.warn('WARNING: the saved data could not be read from IndexedDB: ' + err);
      removeRunDependency('sillvane-userdata');
    });
  };
  // The page may have opened the database already (index.html); its connection serves when it is
  // the one IDBFS would open.
  var early = Module['svUserData'];
  Module['svUserData'] = null;
  if (!early || typeof early.then !== 'function' || !IDBFS.dbs) {
    read();
    return;
  }
  early.then(function(db) {
    if (db && !IDBFS.dbs['/userdata'] && db.version === IDBFS.DB_VERSION &&
        db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)) {
      IDBFS.dbs['/userdata'] = db;
    } else if (db) {
      db.close();
    }
    read();
  }, read);
});

// The visible controls as the game lays them out (canvas pixels), for tests of the page.
Module['svUiDump'] = function() { return JSON.parse(UTF8ToString(_sv_web_ui_dump())); };
