function pre_install(desc)
% Run by pkg install before it compiles the package, which it does
% quietly: says what the wait is for.
src = fullfile(fileparts(mfilename('fullpath')), 'src');
sources = glob(strcat(src, {'/*.cpp', '/core/*.cpp', '/core/*/*.cpp'}));
printf(['%s %s: compiling quorvane.oct from %d C++ files with mkoctfile, ' ...
        'which takes about half a minute ...\n'], desc.name, desc.version, numel(sources));
end
