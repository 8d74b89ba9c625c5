function file = installed_quorvane(name)
%INSTALLED_QUORVANE  The quorvane.oct of the loaded quorvane package.
%   file = installed_quorvane() is the path at which `pkg install` put the
%   package's compiled function, so that a run meant for the package can
%   check that quorvane resolves to it. installed_quorvane(name) is the
%   package's NAME.oct (quorvane_stream). Octave only.
if nargin < 1
  name = 'quorvane';
end
packages = pkg('list', 'quorvane');
assert(numel(packages) == 1, 'quorvane is not installed as a package');
found = glob(fullfile(packages{1}.archprefix, '*', [name '.oct']));
assert(numel(found) == 1, 'the package holds %d %s.oct files', numel(found), name);
file = found{1};
end
