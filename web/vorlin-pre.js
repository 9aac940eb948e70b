// Runs inside the program's module before main: the data files are packed in under /vorlin
// (read-only for the user), the user's models live in /models, a folder kept in the browser's
// IndexedDB between visits and the program's current directory, so the file dialog opens there.
// Every file the program writes into /models is also offered as a download.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['VORL_dir'] = '/vorlin';
  ENV['KIVO_fontdir'] = '/vorlin/sansf16b.fnt';
  FS.mkdir('/models');
  FS.mount(IDBFS, {}, '/models');
  Module['FS'] = FS;

  var written = {};
  var scheduled = false;
  function persist() {
    FS.syncfs(false, function (error) {
      if (error) console.warn('Vorlin: the models folder could not be kept: ' + error);
    });
  }
  Module['persist'] = persist;
  Module['offerDownload'] = function (path) {
    var data = FS.readFile(path);
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([data], { type: 'application/octet-stream' }));
    link.download = path.substring(path.lastIndexOf('/') + 1);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
    if (Module['onDownload']) Module['onDownload'](link.download, data);
  };
  // Saves write a temporary file and rename it over the target; by the time the program gives
  // the browser its next turn only the target is left, and that is what is offered.
  function noteWritten(path) {
    if (path.indexOf('/models/') !== 0) return;
    written[path] = true;
    if (scheduled) return;
    scheduled = true;
    setTimeout(function () {
      scheduled = false;
      var paths = Object.keys(written);
      written = {};
      paths.forEach(function (path) {
        var info = FS.analyzePath(path);
        if (info.exists && info.object && FS.isFile(info.object.mode)) Module['offerDownload'](path);
      });
      persist();
      if (Module['onModelsChanged']) Module['onModelsChanged']();
    }, 0);
  }
  var close = FS.close;
  FS.close = function (stream) {
    var path = stream.path;
    var writing = (stream.flags & 3) !== 0;
    var result = close.apply(this, arguments);
    if (writing && path) noteWritten(path);
    return result;
  };
  var rename = FS.rename;
  FS.rename = function (oldPath, newPath) {
    var result = rename.apply(this, arguments);
    noteWritten(FS.lookupPath(newPath).path);
    return result;
  };

  addRunDependency('models');
  FS.syncfs(true, function (error) {
    if (error) console.warn('Vorlin: the models folder could not be read: ' + error);
    FS.chdir('/models');
    removeRunDependency('models');
  });
});
