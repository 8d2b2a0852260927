// Runs before the program: the data folder comes back from IndexedDB before main() reads the save.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdir('/userdata');
  FS.mount(IDBFS, {}, '/userdata');
  addRunDependency('sillvane-userdata');
  FS.syncfs(true, function(err) {
    if (err) console.warn('WARNING: the saved data could not be read from IndexedDB: ' + err);
    removeRunDependency('sillvane-userdata');
  });
});

// The visible controls as the game lays them out (canvas pixels), for tests of the page.
Module['svUiDump'] = function() { return JSON.parse(UTF8ToString(_sv_web_ui_dump())); };
