tree
get Car.Transform.position
key Coins 5
expect key Coins == 5
spawn @Cone at Car
anim Passenger SitCar true
frames 2
expect anim-state Passenger == Sit
