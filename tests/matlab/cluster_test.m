% Networks rendered on a cluster of Octave's parallel package: pconnect to
% a pserver on another machine (run_cluster.sh makes it), then netcellfun
% through render_many's cluster mode, held bit for bit to the reference
% loop and to quorvane called in turn on the client.
%   Octave:  run_suite('cluster_test.m')
% with the quorvane and parallel packages loaded, this folder on the path
% and a server answering as quorvane-server.
connections = pconnect({'quorvane-server'}, struct('use_tls', false));
reval('pkg load quorvane', connections(2));

%% The networks are rendered on the server
% Every task netcellfun hands out runs on the server: each sends back the
% host name of the machine that ran it.
names = netcellfun(connections, @(k) gethostname(), {1, 2, 3}, 'UniformOutput', false);
assert(isequal(names, repmat({'quorvane-server'}, 1, 3)), 'rendered on %s', strjoin(names, ', '));
assert(~strcmp(gethostname(), 'quorvane-server'));

%% Small networks of many shapes give the reference loop's bits, in nets' shape
% Each row: L, N, Nb, Na, largest delay; one has no lines, one no samples.
shapes = [1 40 1 1 0; 2 30 2 3 5; 3 40 3 2 4; 8 60 2 2 9; 0 20 1 1 0; 3 0 2 2 3];
rand('state', 12);
nets = cell(2, 3);
for c = 1:size(shapes, 1)
  L = shapes(c, 1); N = shapes(c, 2); Nb = shapes(c, 3); Na = shapes(c, 4);
  x = 2 * rand(N, L) - 1;
  if N >= 2
    x(2, :) = NaN;                % NaN travels through the feedback
  end
  m = floor(rand(1, L) * (shapes(c, 5) + 1));
  b = 2 * rand(L, Nb) - 1;
  a = [1 + rand(L, 1), 0.4 * rand(L, Na - 1) - 0.2];
  A = (2 * rand(L) - 1) / max(L, 1);
  nets{c} = {x, m, b, a, A};
end
[Y, ysum] = render_many(nets, 'cluster', connections);
assert(isequal(size(Y), size(nets)) && isequal(size(ysum), size(nets)));
for c = 1:numel(nets)
  [expected_Y, expected_ysum] = reference_fdn(nets{c}{:});
  assert_same_bits(Y{c}, expected_Y, sprintf('network %d Y', c));
  assert_same_bits(ysum{c}, expected_ysum, sprintf('network %d ysum', c));
end

%% Designed networks give the serial bits
nets = designed_networks(6, 12000);
Y = render_many(nets, 'cluster', connections);
for k = 1:numel(nets)
  assert_same_bits(Y{k}, quorvane(nets{k}{:}), sprintf('network %d Y', k));
end

%% A network the server's quorvane refuses stops the render with its message
try
  render_many({{1, 0, 1, 1, 0}, {ones(2), 0, 1, 1, 0}}, 'cluster', connections);
  error('no error');
catch err
  assert(strcmp(err.message, 'network 2: quorvane: Input signal must have length(m) channels.'), ...
         'message: %s', err.message);
end
