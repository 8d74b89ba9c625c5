function file = installed_quorvane()
%INSTALLED_QUORVANE  The quorvane.oct of the loaded quorvane package.
%   file = installed_quorvane() is the path at which `pkg install` put the
%   package's compiled function, so that a run meant for the package can
%   check that quorvane resolves to it. Octave only.
packages = pkg('list', 'quorvane');
assert(numel(packages) == 1, 'quorvane is not installed as a package');
found = glob(fullfile(packages{1}.archprefix, '*', 'quorvane.oct'));
assert(numel(found) == 1, 'the package holds %d quorvane.oct files', numel(found));
file = found{1};
end
