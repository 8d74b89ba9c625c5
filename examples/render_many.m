function [Y, ysum] = render_many(nets, how, workers)
%RENDER_MANY  Render many networks with quorvane, in turn or in worker processes.
%   [Y, ysum] = render_many(nets) renders every network of the cell array
%   nets, one after another, and returns two cell arrays of nets' shape:
%   Y{k} and ysum{k} are what quorvane(x, m, b, a, A) returns for
%   nets{k} = {x, m, b, a, A}. With one output ysum is not formed.
%
%   render_many(nets, 'parallel') renders them in worker processes:
%     MATLAB  parfor over the open parallel pool, or over a process pool
%             started on the 'local' profile when none is open (Parallel
%             Computing Toolbox)
%     Octave  parcellfun of the parallel package (Debian and Ubuntu:
%             octave-parallel; else pkg install -forge parallel), loaded
%             here if it is not, with nproc worker processes
%   render_many(nets, 'parallel', workers) uses at most that many workers.
%   render_many(nets, 'serial') is the default.
%
%   render_many(nets, 'cluster', connections) renders them on the machines
%   of a cluster of Octave's parallel package, with netcellfun over the
%   connections pconnect returned. Each machine runs pserver and must have
%   the quorvane package installed and loaded (reval('pkg load quorvane',
%   connections(2:end)) loads it). In MATLAB a cluster is a pool: open one
%   on the cluster's profile (parpool('MyCluster')) and use 'parallel'.
%
%   Every output has the same bits in either case: quorvane keeps nothing
%   from one call to the next and reads nothing but its arguments, so it
%   does not matter which process renders a network, or in which order.
%   Worker processes pay off only where a network's own work outweighs
%   copying its signals to a worker and back. quorvane renders a 16-line
%   network of 2 s at 48 kHz in about 10 ms and a 256-line one in about a
%   quarter of a second, less than copying its input and output (196 MB
%   each for 256 lines) takes, so such networks render fastest in turn;
%   only at about a thousand lines did 4 workers gain a little
%   (time_render_many measures this on your machine). Starting the
%   workers costs a few tenths of a second.
%
%   A network quorvane refuses stops the whole render with quorvane's
%   message and the network's index.
%
%   Example: 16 networks of 16 lines, 2 s at 48 kHz, for reverberation
%   times from 0.5 to 3 s, rendered both ways.
%     fs = 48000;
%     t60 = linspace(0.5, 3, 16);
%     nets = cell(1, numel(t60));
%     for k = 1:numel(t60)
%       net = design_fdn(fs, 16, [0.020 0.045], t60(k), t60(k) / 3, k);
%       x = zeros(2 * fs, 16);  x(1, :) = net.input;
%       nets{k} = {x, net.m, net.b, net.a, net.A};
%     end
%     tic; serial = render_many(nets); toc
%     tic; parallel = render_many(nets, 'parallel', 4); toc
%     isequal(serial, parallel)      % true: the same bits
%
%   See also quorvane, design_fdn, render_slice, time_render_many, parfor,
%   parcellfun, netcellfun.
if nargin < 1 || nargin > 3
  stop_with_usage('render_many', '[Y, ysum] = render_many(nets, how, workers)');
end
if nargin < 2
  how = 'serial';
end
if nargin < 3
  workers = [];
end
if ~iscell(nets) || ~all(cellfun(@iscell, nets(:)))
  error('render_many:nets', 'nets must be a cell array of argument cells {x, m, b, a, A}.');
end
outputs = max(nargout, 1);
Y = cell(size(nets));
ysum = cell(size(nets));

switch how
  case 'serial'
    for k = 1:numel(nets)
      [Y{k}, ysum{k}] = render_one(nets{k}, outputs);
    end
  case {'parallel', 'cluster'}
    if isempty(nets)
      return
    end
    if exist('OCTAVE_VERSION', 'builtin')
      if strcmp(how, 'cluster')
        if isempty(workers)
          error('render_many:noCluster', ['Rendering on a cluster needs its connections: ' ...
                'render_many(nets, ''cluster'', pconnect(hosts, options)).']);
        end
        load_parallel('netcellfun');
        engine = @(varargin) netcellfun(workers, varargin{:});
      else
        load_parallel('parcellfun');
        if isempty(workers)
          workers = nproc();
        end
        engine = @(varargin) parcellfun(workers, varargin{:});
      end
      % The workers get the functions as handles sent to them: they can
      % call what is on their path, but not this file's local functions.
      % A refusal is caught by the error handler, which gets no message
      % from the worker; the message is found again below, since the
      % checks read nothing but the arguments.
      render = @(net) quorvane(net{:});
      failed = struct('message', '', 'identifier', '');
      if outputs > 1
        [Y, ysum] = engine(render, nets, 'UniformOutput', false, ...
                           'VerboseLevel', 0, 'ErrorHandler', @(varargin) deal(failed, []));
      else
        Y = engine(render, nets, 'UniformOutput', false, ...
                   'VerboseLevel', 0, 'ErrorHandler', @(varargin) failed);
      end
    elseif strcmp(how, 'cluster')
      error('render_many:cluster', ['In MATLAB a cluster is a parallel pool: open one on ' ...
            'the cluster''s profile (parpool(''MyCluster'')) and use ''parallel''.']);
    else
      if isempty(gcp('nocreate'))
        % A pool of processes: each worker loads its own copy of the module.
        if isempty(workers)
          parpool('local');
        else
          parpool('local', workers);
        end
      end
      if isempty(workers)
        parfor k = 1:numel(nets)
          net = nets{k};
          [Y{k}, ysum{k}] = render_one(net, outputs);
        end
      else
        parfor (k = 1:numel(nets), workers)
          net = nets{k};
          [Y{k}, ysum{k}] = render_one(net, outputs);
        end
      end
    end
  otherwise
    error('render_many:how', 'how must be ''serial'', ''parallel'' or ''cluster'', not ''%s''.', how);
end

% A worker hands back what stopped its network in place of the outputs;
% the first one, by index, stops the render.
for k = 1:numel(Y)
  if isstruct(Y{k})
    stopped = Y{k};
    if isempty(stopped.message)
      stopped = render_one(nets{k}, 1);
      if ~isstruct(stopped)
        stopped = struct('message', 'it failed in a worker process', 'identifier', '');
      end
    end
    identifier = stopped.identifier;
    if isempty(identifier)
      identifier = 'render_many:network';
    end
    error(identifier, 'network %d: %s', k, stopped.message);
  end
end
end

function load_parallel(engine)
% Octave's parallel package, loaded here when its ENGINE is not on the path.
if ~exist(engine, 'file')
  try
    pkg('load', 'parallel');
  catch
    error('render_many:noParallel', ['Rendering in worker processes in Octave needs ' ...
          'the parallel package: apt install octave-parallel, or pkg install ' ...
          '-forge parallel.']);
  end
end
end

function [Y, ysum] = render_one(net, outputs)
% quorvane's outputs for one network; where it refuses the network, the
% message, as a struct that any process can hand back.
ysum = [];
try
  if outputs > 1
    [Y, ysum] = quorvane(net{:});
  else
    Y = quorvane(net{:});
  end
catch err
  Y = struct('message', err.message, 'identifier', err.identifier);
end
end

%!shared nets, Yw, ysumw
%! ## Networks whose outputs were worked out by hand, in a 2 x 2 cell: one
%! ## line whose impulse returns at half strength; a delay of 0; two lines
%! ## feeding each other; and no lines at all.
%! nets = {{[1;0;0;0;0;0], 2, 1, 1, 0.5}, ...
%!         {[1 0;0 0;0 0;0 0;0 0], [1 2], [1 0;0.5 0.5], [1 -0.5;2 0], [0 0.5;0.5 0]}; ...
%!         {[1;0;0;0], 0, [1 0.5], 2, 0.5}, {zeros(3, 0), [], zeros(0, 1), zeros(0, 1), []}};
%! Yw = {[0;0;1;0;0.5;0], [0 0;1 0;0.5 0;0.25 0.125;0.1875 0.1875]; ...
%!       [0.5;0.3125;0.0390625;0.0048828125], zeros(3, 0)};
%! ysumw = {[0;0;1;0;0.5;0], [0;1;0.5;0.375;0.375]; ...
%!          [0.5;0.3125;0.0390625;0.0048828125], zeros(3, 1)};

%!function same_bits (actual, expected)
%!  assert (size (actual), size (expected));
%!  for k = 1:numel (expected)
%!    assert (size (actual{k}), size (expected{k}));
%!    assert (typecast (actual{k}(:), "uint64"), typecast (expected{k}(:), "uint64"));
%!  endfor
%!endfunction

%!test
%! [Y, ysum] = render_many (nets);
%! same_bits (Y, Yw);
%! same_bits (ysum, ysumw);
%! same_bits (render_many (nets, "serial"), Yw);

%!testif ; ! isempty (pkg ("list", "parallel"))
%! ## Two worker processes give the same outputs, in nets' shape.
%! [Y, ysum] = render_many (nets, "parallel", 2);
%! same_bits (Y, Yw);
%! same_bits (ysum, ysumw);
%! same_bits (render_many (nets, "parallel", 2), Yw);

%!test
%! ## Empty sets of networks give empty sets of outputs.
%! [Y, ysum] = render_many (cell (0, 3));
%! assert (size (Y), [0 3]);
%! assert (size (ysum), [0 3]);

%!error <network 2: quorvane: Feedbackmatrix must be of size length\(m\) x length\(m\)\.>
%! render_many ({{1, 0, 1, 1, 0}, {1, 0, 1, 1, [0 0]}, {1, 0, 1, 1, []}})
%!error <network 1: quorvane: Input signal must have length\(m\) channels\.>
%! render_many ({{ones(2), 0, 1, 1, 0}, {1, 0, 1, 1, 0}}, "parallel", 2)
%!error <cell array of argument cells> render_many ({1, 2})
%!error <'serial', 'parallel' or 'cluster'> render_many ({{1, 0, 1, 1, 0}}, "threads")
%!error <needs its connections> render_many ({{1, 0, 1, 1, 0}}, "cluster")
%!error <Invalid call to render_many> render_many ()
